#!/usr/bin/env bash
# The wine prefix that the Windows program's tests copy: "make DIR" has wine set
# it up once (its slowest step, 10 to 30 s), "remove DIR" takes it away again.
set -euo pipefail
action=$1
prefix=$2
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine keeps its server's folder under TMPDIR and never removes it: a folder of our own goes with us.
TMPDIR=$(mktemp -d)
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
case "$action" in
  make)
    rm -rf "$prefix"
    env -u DISPLAY timeout 240 wineboot --init
    timeout 60 wineserver --wait
    [ -f "$prefix/system.reg" ] || { echo "FAIL: wine made no prefix at $prefix" >&2; exit 1; }
    ;;
  remove)
    wineserver --kill 2>/dev/null || true
    rm -rf "$prefix"
    ;;
  *)
    echo "usage: $0 make|remove DIR" >&2
    exit 2
    ;;
esac
