#!/usr/bin/env bash
# Figures of the real desktop game under Xvfb: time from start to the first drawn
# frame, peak memory, and the processor time per second of wall time that the
# game and the X server take on the finished-game screen and while playing, at
# scale 1 and 3. Usage:
#   bench/desktop_figures.sh build/frosto [seconds per figure, default 10]
# Needs Xvfb, xdotool, xdpyinfo and strace; sound goes to SDL's disk driver.
set -euo pipefail
game=$(realpath "$1")
seconds=${2:-10}
work=$(mktemp -d)
source "$(dirname "$0")/figure_helpers.sh"
xvfb=""
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
start_figures_display "$work" 1920x1080
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"

find_window() { timeout 20 xdotool search --sync --onlyvisible --name '^Frosto$' | head -n1; }

# "Spel" > "Avsluta (Alt-F4)", a second after the window came up, at scale 1.
quit_game() {
  sleep 1
  xdotool mousemove --window "$1" 22 10 click 1
  sleep 0.3
  xdotool mousemove --window "$1" 22 70 click 1
}

# The first drawn frame is the first picture sent to the X server: a shared-memory
# put (MIT-SHM's opcode, request 3, 10 words long) or a large plain image.
shm_opcode=$(xdpyinfo -queryExtensions | sed -n 's/.*MIT-SHM.*opcode: \([0-9]*\).*/\1/p')
# As strace -xx writes the bytes: the put is among the first of its buffer.
shm_put=$(printf '\\x%02x\\x03\\x0a\\x00' "${shm_opcode:-0}")
FROSTO_SCALE=1 strace --seccomp-bpf -f -ttt -xx -s 256 -e trace=execve,writev,write -o "$work/trace" \
  "$game" >/dev/null 2>&1 &
traced=$!
quit_game "$(find_window)"
wait "$traced" || true
SHM_PUT=$shm_put awk '/execve\(/ && !start { start = $2 }
     /(writev|write)\(/ && !first { n = $NF + 0; if (n >= 100000 || index($0, ENVIRON["SHM_PUT"])) first = $2 }
     END { printf "start to first drawn frame: %.0f ms\n", (first - start) * 1000 }' "$work/trace"

# Processor seconds per wall second of the game ($1) and the X server over
# `seconds`, each as a percentage of one core.
cpu_shares() {
  local game_before x_before game_after x_after
  game_before=$(cpu_of "$1")
  x_before=$(cpu_of "$xvfb")
  sleep "$seconds"
  game_after=$(cpu_of "$1")
  x_after=$(cpu_of "$xvfb")
  awk -v ga="$game_after" -v gb="$game_before" -v xa="$x_after" -v xb="$x_before" -v s="$seconds" \
    'BEGIN { printf "game %.2f %%, X server %.2f %% of one core", (ga - gb) / s * 100, (xa - xb) / s * 100 }'
}

for scale in 1 3; do
  FROSTO_SCALE=$scale /usr/bin/time -f "%M" -o "$work/peak" "$game" >/dev/null 2>&1 &
  timed=$!
  window=$(find_window)
  pid=$(pgrep -P "$timed" || echo "$timed")
  sleep 1
  echo "scale $scale, finished-game screen: $(cpu_shares "$pid")"
  xdotool windowfocus --sync "$window"
  xdotool key F1
  sleep 0.5
  xdotool keydown Left
  echo "scale $scale, playing (an arrow held): $(cpu_shares "$pid")"
  xdotool keyup Left
  kill "$pid"
  wait "$timed" || true
  echo "scale $scale, peak memory (maximum resident set): $(tail -n1 "$work/peak") KiB"
done
