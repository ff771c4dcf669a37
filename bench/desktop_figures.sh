#!/usr/bin/env bash
# Figures of the real desktop game under Xvfb: time from start to the first drawn
# frame, peak memory, and the processor time the game takes per second of wall
# time on the finished-game screen and while playing. Usage:
#   bench/desktop_figures.sh build/frosto
# Needs Xvfb, xdotool and strace; sound goes to SDL's disk driver.
set -euo pipefail
game=$(realpath "$1")
work=$(mktemp -d)
source "$(dirname "$0")/figure_helpers.sh"
xvfb=""
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
start_figures_display "$work"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"

# "Spel" > "Avsluta (Alt-F4)", a second after the window came up.
quit_game() {
  sleep 1
  xdotool mousemove --window "$1" 22 10 click 1
  sleep 0.3
  xdotool mousemove --window "$1" 22 70 click 1
}

# The first drawn frame is the first large request to the X server (the frame's
# pixels, sent in pieces of 100 KB and more); its time is taken from the start.
strace --seccomp-bpf -f -ttt -e trace=execve,writev,write -o "$work/trace" "$game" >/dev/null 2>&1 &
traced=$!
quit_game "$(timeout 20 xdotool search --sync --onlyvisible --name '^Frosto$' | head -n1)"
wait "$traced" || true
awk '/execve\(/ && !start { start = $2 }
     /(writev|write)\(/ { n = $NF + 0; if (n >= 100000 && !first) first = $2 }
     END { printf "start to first drawn frame: %.0f ms\n", (first - start) * 1000 }' "$work/trace"

/usr/bin/time -f "%M" -o "$work/peak" "$game" >/dev/null 2>&1 &
timed=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Frosto$' | head -n1)
pid=$(pgrep -P "$timed" || echo "$timed")
sleep 1
echo "finished-game screen: $(cpu_share "$pid" 10)"
xdotool windowfocus --sync "$window"
xdotool key F1
sleep 0.5
xdotool keydown Left
echo "playing (an arrow held): $(cpu_share "$pid" 10)"
xdotool keyup Left
quit_game "$window"
wait "$timed" || true
echo "peak memory (maximum resident set): $(cat "$work/peak") KiB"
