#!/usr/bin/env bash
# What the Windows program costs under wine beside the Linux program, in one run
# on one X server: the processor time per second of wall time of each playing
# the same route (bench/route/route_replay.cpp, watched with --replay) at the
# same scale, the Windows program on its finished-game screen, and wine's own
# floor: a bare Win32 window showing a paletted DIB 25 times a second
# (bench/bare_window/win32_window.cpp, built here with mingw-w64). For the wine
# programs the figure is the program + its wine server + X; for the Linux one
# the program + X. Peak memory (VmHWM) of each game. Usage:
#   bench/wine_cost.sh BUILD WINDOWS_EXE [scale, default 1] [seconds a figure, default 20]
# BUILD is a release build with FROSTO_BENCH (its frosto and bench_route_replay).
set -euo pipefail
build=$(realpath "$1")
exe=$(realpath "$2")
scale=${3:-1}
seconds=${4:-20}
[ "$seconds" -le 100 ] || { echo "at most 100 seconds a figure: the route plays two minutes" >&2; exit 2; }
work=$(mktemp -d)
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" TMPDIR="$work"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null FROSTO_SCALE=$scale
source "$(dirname "$0")/figure_helpers.sh"
source "$(dirname "$0")/route_helpers.sh"
route=$(route_replay "$build" "$work")
xvfb=""
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; wineserver -k 2>/dev/null; kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
start_figures_display "$work" 1920x1080
x86_64-w64-mingw32-g++ -O2 -static -o "$work/bare.exe" "$(dirname "$0")/bare_window/win32_window.cpp" -lwinmm -lgdi32
wineboot --init >/dev/null 2>&1
wineserver --wait
server=""
find_server() {
  server=""
  for candidate in $(pgrep wineserver); do
    if { tr '\0' '\n' <"/proc/$candidate/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
      server=$candidate
    fi
  done
}

# The processor share of the processes given, over `seconds`, each as a
# percentage of one core, and their sum; an empty id counts nothing.
shares() {
  local before=() id i=0 total=0 line=""
  for id in "$@"; do before+=("$( [ -n "$id" ] && cpu_of "$id" || echo 0)"); done
  sleep "$seconds"
  for id in "$@"; do
    local after share
    after=$( [ -n "$id" ] && cpu_of "$id" || echo 0)
    share=$(awk -v a="$after" -v b="${before[$i]}" -v s="$seconds" 'BEGIN { printf "%.2f", (a - b) / s * 100 }')
    line+="$share "
    total=$(awk -v t="$total" -v s="$share" 'BEGIN { printf "%.2f", t + s }')
    i=$((i + 1))
  done
  echo "$line= $total %"
}
window_of() { timeout 60 xdotool search --sync --onlyvisible --name "$1" | head -n1; }
peak() { awk '/^VmHWM:/ { printf "%.1f MB", $2 / 1024 }' "/proc/$1/status"; }
quit() {
  xdotool windowfocus --sync "$1" key F10 Down Down Down Return
  wait "$pid" 2>/dev/null || true
  pid=""
}

# A first start of wine's parts (its desktop, fonts) is not the program's cost.
wine "$exe" --version >/dev/null 2>&1 || true

"$build/frosto" --replay "$route" >/dev/null 2>&1 &
pid=$!
window=$(window_of '^Frosto$')
sleep 1
echo "scale $scale, ${seconds} s a figure"
echo "Linux program playing (game X = sum): $(shares "$pid" "$xvfb")"
echo "Linux program peak memory: $(peak "$pid")"
quit "$window"

wine "$exe" --replay "$(winepath -w "$route")" >/dev/null 2>&1 &
pid=$!
window=$(window_of '^Frosto$')
find_server
sleep 1
echo "Windows program playing (frosto.exe wineserver X = sum): $(shares "$pid" "$server" "$xvfb")"
echo "Windows program peak memory: $(peak "$pid")"
quit "$window"

wine "$exe" >/dev/null 2>&1 &
pid=$!
window=$(window_of '^Frosto$')
find_server
sleep 2
echo "Windows program, finished-game screen (frosto.exe wineserver X = sum): $(shares "$pid" "$server" "$xvfb")"
quit "$window"

wine "$work/bare.exe" "$scale" $((seconds + 5)) >/dev/null 2>&1 &
pid=$!
window_of '^Bare$' >/dev/null
find_server
sleep 1
echo "bare Win32 window, a DIB 25 times a second (bare.exe wineserver X = sum): $(shares "$pid" "$server" "$xvfb")"
echo "bare Win32 window peak memory: $(peak "$pid")"
wait "$pid" 2>/dev/null || true
pid=""
