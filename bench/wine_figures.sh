#!/usr/bin/env bash
# Figures of the Windows program under wine and Xvfb: time from start to the
# first frame on the screen, and the processor time per second of wall time on
# the finished-game screen and while playing, for frosto.exe and for wine's
# server beside it. "Playing" is the route of bench/route/route_replay.cpp
# watched with --replay, as bench/desktop_figures.sh plays it. Usage:
#   bench/wine_figures.sh build/dev/windows/frosto.exe build/dev/tests/e2e/frosto_opening_frame [BUILD]
# BUILD's bench_route_replay makes the route, or FROSTO_BENCH_ROUTE names it.
# The first frame is found by comparing screenshots with the opening picture, so
# its time is good to about a tenth of a second. Makes its own wine prefix first.
set -euo pipefail
game=$(realpath "$1")
opening_frame=$(realpath "$2")
work=$(mktemp -d)
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" TMPDIR="$work"
source "$(dirname "$0")/figure_helpers.sh"
source "$(dirname "$0")/route_helpers.sh"
route=$(route_replay "${3:-}" "$work")
xvfb=""
trap 'wineserver -k 2>/dev/null; kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
start_figures_display "$work"

"$opening_frame" "$work/reference.png"
wineboot --init >/dev/null 2>&1
wineserver --wait
# A first start brings up wine's own desktop parts; the figures are of the second.
wine "$game" >/dev/null 2>&1 &
first=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Frosto$' | head -n1)
xdotool windowfocus --sync "$window" key F10 Down Down Down Return
wait "$first" || true

shows_opening() {
  local window height
  window=$(xdotool search --onlyvisible --name '^Frosto$' 2>/dev/null | head -n1) || return 1
  [ -n "$window" ] || return 1
  height=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: [0-9]*x//p')
  import -window "$window" -crop "421x271+0+$((height - 271))" +repage "$work/frame.png" 2>/dev/null &&
    [ "$(compare -metric AE "$work/frame.png" "$work/reference.png" null: 2>&1)" = "0" ]
}
start=$(date +%s.%N)
wine "$game" >/dev/null 2>&1 &
game_pid=$!
for _ in $(seq 600); do shows_opening && break; sleep 0.05; done
shown=$(date +%s.%N)
awk -v a="$start" -v b="$shown" 'BEGIN { printf "start to first frame on the screen: %.0f ms\n", (b - a) * 1000 }'

window=$(xdotool search --onlyvisible --name '^Frosto$' | head -n1)
pid=$game_pid  # wine becomes frosto.exe itself
server=""
# This prefix's own wine server: others may run beside it.
# One may end between the listing and the reading: the shell's own redirection then fails, quietly.
for candidate in $(pgrep wineserver); do
  { tr '\0' '\n' <"/proc/$candidate/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && server=$candidate
done
# The game, wine's server and the X server over the same `seconds`, each as a
# percentage of one core.
shares() {
  local seconds=$1 game_before server_before x_before
  game_before=$(cpu_of "$pid")
  server_before=$(cpu_of "$server")
  x_before=$(cpu_of "$xvfb")
  sleep "$seconds"
  awk -v g="$(cpu_of "$pid")" -v gb="$game_before" -v w="$(cpu_of "$server")" -v wb="$server_before" \
    -v x="$(cpu_of "$xvfb")" -v xb="$x_before" -v s="$seconds" \
    'BEGIN { printf "frosto.exe %.2f %%, wineserver %.2f %%, X server %.2f %% of one core", (g - gb) / s * 100, (w - wb) / s * 100, (x - xb) / s * 100 }'
}
sleep 1
echo "finished-game screen: $(shares 10)"
xdotool windowfocus --sync "$window" key F10 Down Down Down Return
wait "$game_pid" || true

# The route, watched; wine becomes frosto.exe itself, and its server stays the same.
wine "$game" --replay "$(winepath -w "$route")" >/dev/null 2>&1 &
pid=$!
game_pid=$pid
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Frosto$' | head -n1)
sleep 1
echo "playing (the route): $(shares 10)"
echo "peak memory (maximum resident set): $(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status") KiB"
xdotool windowfocus --sync "$window" key F10 Down Down Down Return
wait "$game_pid" || true
