#!/usr/bin/env bash
# The service as `cmake --install BUILD --component service` installs it: the program
# and its replay checker side by side, and the browser game it serves at /spela/
# found by the installed program without a setting.
set -euo pipefail
build=$1
folder=$(mktemp -d)
service=
finish() {
  if [ -n "$service" ]; then kill "$service" 2>/dev/null || true; wait "$service" 2>/dev/null || true; fi
  rm -rf "$folder"
}
trap finish EXIT
prefix="$folder/prefix"
cmake --install "$build" --component service --prefix "$prefix" >"$folder/install.log"
for program in frosto_service frosto_replay_check; do
  [ -x "$prefix/bin/$program" ] || { echo "not installed: bin/$program" >&2; exit 1; }
done
site="$prefix/share/frosto-service/spela"
wasm=$(cd "$site" && ls frosto-*.wasm)
[ -f "$site/$wasm.gz" ] || { echo "not installed: the gzip form of $wasm" >&2; exit 1; }
# The installed page, told apart from the build's own.
echo '<!-- installed -->' >>"$site/index.html"

env -u FROSTO_SERVICE_GAME_FILES FROSTO_SERVICE_LISTEN=127.0.0.1:0 \
  FROSTO_SERVICE_DATABASE="$folder/service.sqlite" "$prefix/bin/frosto_service" >"$folder/service.log" 2>&1 &
service=$!
port=
for _ in $(seq 200); do
  port=$(sed -n 's#.*listening on http://127\.0\.0\.1:\([0-9]*\).*#\1#p' "$folder/service.log" | head -1)
  [ -n "$port" ] && break
  kill -0 "$service" 2>/dev/null || break
  sleep 0.05
done
[ -n "$port" ] || { echo "the installed service did not start:" >&2; cat "$folder/service.log" >&2; exit 1; }
page=$(curl -sS --max-time 10 "http://127.0.0.1:$port/spela/")
case "$page" in
  *"<!-- installed -->"*) ;;
  *) echo "/spela/ is not the installed page: $page" >&2; exit 1 ;;
esac
type=$(curl -sS --max-time 10 -o /dev/null -w '%{http_code} %{content_type}' "http://127.0.0.1:$port/spela/$wasm")
[ "$type" = "200 application/wasm" ] || { echo "/spela/$wasm: $type" >&2; exit 1; }
echo "installed service serves /spela/ from $site"
