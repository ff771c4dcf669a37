#!/usr/bin/env bash
# Figures of the real desktop game under Xvfb: time from start to the first drawn
# frame, peak memory, and the processor time per second of wall time that the
# game and the X server take on the finished-game screen and while playing, at
# scale 1 and 3. "Playing" is the route of bench/route/route_replay.cpp watched
# with --replay: a penguin that eats and is chased the whole time. Usage:
#   bench/desktop_figures.sh build/frosto [seconds per figure, default 10, at most 100]
# The route is made by the build's bench_route_replay beside the game, or taken
# from FROSTO_BENCH_ROUTE.
# Needs Xvfb, xdotool, xdpyinfo and strace; sound goes to SDL's disk driver.
# The game is started and ended as the end-to-end tests do it: every wait is
# bounded, and the game, the X server and the temporary folder go on any exit.
source "$(dirname "$0")/../tests/e2e/session.sh"
source "$(dirname "$0")/figure_helpers.sh"
game=$(realpath "${1:?usage: bench/desktop_figures.sh build/frosto [seconds per figure]}")
seconds=${2:-10}
# The route plays two minutes; the figure starts a second in.
[ "$seconds" -le 100 ] || { echo "at most 100 seconds a figure: the route plays two minutes" >&2; exit 2; }
start_display 1920x1080
source "$(dirname "$0")/route_helpers.sh"
route=$(route_replay "$(dirname "$game")" "$work")

# "Spel" > "Avsluta (Alt-F4)", a second after the window came up; the game must
# then end by itself.
quit_game() {
  sleep 1
  choose_item_at_scale 1 3
  expect_exit 0
}

# The first drawn frame is the first picture sent to the X server: a shared-memory
# put (MIT-SHM's opcode, request 3, 10 words long) or a large plain image.
shm_opcode=$(xdpyinfo -queryExtensions | sed -n 's/.*MIT-SHM.*opcode: \([0-9]*\).*/\1/p')
# As strace -xx writes the bytes: the put is among the first of its buffer.
shm_put=$(printf '\\x%02x\\x03\\x0a\\x00' "${shm_opcode:-0}")
# Ending strace ends the game, its child, with the same signal.
# shellcheck disable=SC2054  # strace's list of calls is one argument
game_runner=(strace --seccomp-bpf -f -ttt -xx -s 256 -e trace=execve,writev,write -o "$work/trace")
FROSTO_SCALE=1 start_game "$game"
quit_game
SHM_PUT=$shm_put awk '/execve\(/ && !start { start = $2 }
     /(writev|write)\(/ && !first { n = $NF + 0; if (n >= 100000 || index($0, ENVIRON["SHM_PUT"])) first = $2 }
     END { printf "start to first drawn frame: %.0f ms\n", (first - start) * 1000 }' "$work/trace"

# Processor seconds per wall second of the game and the X server over
# `seconds`, each as a percentage of one core.
cpu_shares() {
  local game_before x_before game_after x_after
  game_before=$(cpu_of "$game_pid")
  x_before=$(cpu_of "$xvfb_pid")
  sleep "$seconds"
  game_after=$(cpu_of "$game_pid")
  x_after=$(cpu_of "$xvfb_pid")
  awk -v ga="$game_after" -v gb="$game_before" -v xa="$x_after" -v xb="$x_before" -v s="$seconds" \
    'BEGIN { printf "game %.2f %%, X server %.2f %% of one core", (ga - gb) / s * 100, (xa - xb) / s * 100 }'
}

game_runner=()
for scale in 1 3; do
  FROSTO_SCALE=$scale start_game "$game"
  sleep 1
  echo "scale $scale, finished-game screen: $(cpu_shares)"
  quit_game
  FROSTO_SCALE=$scale start_game "$game" --replay "$route"
  sleep 1
  echo "scale $scale, playing (the route): $(cpu_shares)"
  # The most the game has had resident, read before it ends.
  peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$game_pid/status")
  quit_game
  echo "scale $scale, peak memory (maximum resident set): $peak KiB"
done
