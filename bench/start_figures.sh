#!/usr/bin/env bash
# The start of the game beside its floor, in one run: the time from exec to the
# first picture sent to the X server, for
# each program given, alternating, `rounds` times (5 unless given), then the
# minimum and the median of each. Usage:
#   bench/start_figures.sh ROUNDS PROGRAM...
# e.g. bench/start_figures.sh 7 build/rel/bench/bench_bare_window build/frosto
# Every program must open a window named "Frosto"; a program whose name holds
# "frosto" is ended through its menu ("Spel" > "Avsluta"), any other must end by itself.
source "$(dirname "$0")/../tests/e2e/session.sh"
rounds=${1:?usage: bench/start_figures.sh ROUNDS PROGRAM...}
shift
start_display 1920x1080
shm_opcode=$(xdpyinfo -queryExtensions | sed -n 's/.*MIT-SHM.*opcode: \([0-9]*\).*/\1/p')
shm_put=$(printf '\\x%02x\\x03\\x0a\\x00' "${shm_opcode:-0}")

# Milliseconds from exec to the first picture.
one_start() {
  # shellcheck disable=SC2054  # strace's list of calls is one argument
  game_runner=(strace --seccomp-bpf -f -ttt -xx -s 256 -e trace=execve,writev,write -o "$work/trace")
  FROSTO_SCALE=1 start_game "$1"
  if [[ $(basename "$1") == *frosto* ]]; then
    sleep 1
    choose_item_at_scale 1 3
  fi
  expect_exit 0
  SHM_PUT=$shm_put awk '/execve\(/ && !start { start = $2 }
     /(writev|write)\(/ && !first { n = $NF + 0; if (n >= 100000 || index($0, ENVIRON["SHM_PUT"])) first = $2 }
     END { printf "%.1f\n", (first - start) * 1000 }' "$work/trace"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((round = 0; round < rounds; round++)); do
  for program in "$@"; do echo "$program $(one_start "$program")"; done
done >"$work/starts"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
for program in "$@"; do
  grep -F "$program " "$work/starts" | awk '{ print $2 }' | sort -n |
    awk -v p="$program" '{ t[NR] = $1 } END { printf "%s: exec to first picture min %.1f ms, median %.1f ms (%d rounds)\n", p, t[1], t[int((NR + 1) / 2)], NR }'
done
