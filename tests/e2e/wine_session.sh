# shellcheck shell=bash disable=SC2034,SC2154  # sourced by session.sh: it gives `work` and takes the settings made here
# The Windows program's part of session.sh, sourced by it when
# FROSTO_E2E_WINE_PREFIX names the wine prefix that the wine_prefix fixture made:
# the game runs by wine in a prefix of the test's own (a copy of that one, its
# DLLs hard-linked), which goes with the test's folder, its wine server with it.
[ -d "$FROSTO_E2E_WINE_PREFIX/drive_c" ] || fail "no wine prefix at $FROSTO_E2E_WINE_PREFIX"

export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine keeps its server's folder under TMPDIR and never removes it: in the test's folder it goes with it.
mkdir "$work/tmp"
export TMPDIR="$work/tmp"
# Nothing but the loopback: wine's HTTP library would go through a proxy named here.
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
# Where the build and the test's folder lie on different devices (or mounts), a copy.
cp -al "$FROSTO_E2E_WINE_PREFIX" "$WINEPREFIX" 2>/dev/null || {
  rm -rf "$WINEPREFIX"
  cp -a "$FROSTO_E2E_WINE_PREFIX" "$WINEPREFIX"
}
# Wine rewrites the registry files, so they are the copy's own.
for registry in "$WINEPREFIX"/*.reg; do
  cp --remove-destination "$FROSTO_E2E_WINE_PREFIX/$(basename "$registry")" "$registry"
done
game_runner=(wine)
# The system's menu bar height (SM_CYMENU) in a new wine prefix.
menu_bar_unit=19
window_wait=90

wine_cleanup() {
  set +e
  [ -n "$game_pid" ] && stop "$game_pid"
  game_pid=""
  wineserver -k 2>/dev/null
  timeout 10 wineserver -w 2>/dev/null
  cleanup
}
trap wine_cleanup EXIT
