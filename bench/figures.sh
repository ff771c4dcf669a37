#!/usr/bin/env bash
# Every figure the project holds a goal for, each beside its baseline in the same
# run, a few rounds each, in one table: figure, min and median, the baseline's
# median, their ratio, the goal, and whether it is met. Usage:
#   bench/figures.sh [BUILD, default build/figures] [ROUNDS, default 3]
# Configures and builds BUILD as a release build with what the figures need (the
# Windows and browser programs too). Settings in the environment:
#   FIGURES_CPUS    the cores the measured programs are pinned to (default 2,3)
#   FIGURES_PARTS   which parts to run (default "frame desktop wine browser replay service")
#   FIGURES_SECONDS seconds of each CPU figure (default 10)
# On a machine others share, read the medians, not the minimums, and run it twice:
# a figure whose two medians differ by more than its distance from the goal is noise.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$(realpath -m "${1:-$root/build/figures}")
rounds=${2:-3}
cpus=${FIGURES_CPUS:-2,3}
parts=" ${FIGURES_PARTS:-frame desktop wine browser replay service} "
seconds=${FIGURES_SECONDS:-10}
pinned=(taskset -c "$cpus")
one_core=(taskset -c "${cpus%%[,-]*}")
wants() { [[ $parts == *" $1 "* ]]; }

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DFROSTO_BENCH=ON -DFROSTO_TESTS=ON \
  -DFROSTO_WINDOWS=ON -DFROSTO_WEB=ON >/dev/null
targets=(frosto bench_frame_bench bench_replay_bench bench_desktop_present_bench bench_desktop_cadence_bench
  bench_bare_window bench_xlib_window bench_route_replay frosto_opening_frame frosto_windows frosto_web
  frosto_service frosto_replay_check frosto_service_bench_forms)
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rows=$work/rows
: >"$rows"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"

# The min and the median of the numbers on standard input.
min_median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) printf "%s %s", v[1], v[int((NR + 1) / 2)]; else printf "- -" }'; }
median() { min_median | cut -d' ' -f2; }

# row NAME UNIT SAMPLES BASELINE-SAMPLES GOAL: one line of the table. SAMPLES are
# whitespace-separated numbers; GOAL is "ratio<=X", "ratio>=X", "<=X", ">=X" or
# "<=base+X" (the baseline's median plus X), or "-" for none.
row() {
  local name=$1 unit=$2 goal=$5 figure base
  figure=$(tr ' ' '\n' <<<"$3" | sed '/^$/d' | min_median)
  base=$(tr ' ' '\n' <<<"$4" | sed '/^$/d' | median)
  printf '%s\t%s\t%s\t%s\t%s\n' "$name" "$unit" "$figure" "${base:--}" "$goal" >>"$rows"
}

# Google Benchmark's real time in µs (or a counter, as it stands) of BENCHMARK,
# `rounds` repetitions (or as many as the benchmark itself names).
bench_samples() {
  local program=$1 name=$2 field=${3:-real_time}
  "${pinned[@]}" "$program" --benchmark_filter="^$name(/repeats:[0-9]+)?\$" --benchmark_repetitions="$rounds" \
    --benchmark_format=json 2>/dev/null |
    jq -r --arg n "$name" --arg f "$field" '.benchmarks[] | select(.run_type == "iteration" and (.run_name | startswith($n))) |
      if ($f | endswith("_time")) then .[$f] * ({"ns": 0.001, "us": 1, "ms": 1000, "s": 1e6}[.time_unit]) else .[$f] end' |
    tr '\n' ' '
}

if wants frame; then
  frames=$build/bench/bench_frame_bench
  row "frame, level 1 (2 ticks + compose)" µs "$(bench_samples "$frames" BM_Frame/1)" \
    "$(bench_samples "$frames" BM_MemcpyFrame)" "ratio<=2.5"
  ticks=$build/bench/bench_replay_bench
  row "a tick, recorded (beside one not recorded)" µs "$(bench_samples "$ticks" BM_TickRecorded)" \
    "$(bench_samples "$ticks" BM_TickNotRecorded)" "-"
fi

if wants desktop; then
  # shellcheck source=bench/figure_helpers.sh
  source "$here/figure_helpers.sh"
  start_figures_display "$work" 1920x1080
  display_pid=$xvfb
  present=$build/bench/bench_desktop_present_bench
  for scale in 1 2 3 4; do
    goal="ratio<=2"
    [ "$scale" = 1 ] && goal="ratio<=3"
    row "present at the game's pace, scale $scale (client CPU)" µs \
      "$(bench_samples "$present" "presentAtTheGamesPace/$scale/iterations:25" cpu_time)" \
      "$(bench_samples "$present" "memcpyScaledPicture/$scale")" "$goal"
  done
  row "scaling alone, scale 1" µs "$(bench_samples "$present" scaleEveryRow/1)" \
    "$(bench_samples "$present" memcpyScaledPicture/1)" "ratio<=1.5"
  kill "$display_pid" 2>/dev/null || true
  unset DISPLAY

  # The start: the game beside a plain Xlib window and a bare FLTK window, in turns.
  "${pinned[@]}" "$here/start_figures.sh" "$rounds" "$build/bench/bench_xlib_window" \
    "$build/bench/bench_bare_window" "$build/frosto" >"$work/starts" 2>/dev/null
  starts_of() { grep -F "$1: exec to first picture" "$work/starts" | sed -E 's/.*min ([0-9.]+) ms, median ([0-9.]+).*/\1 \2/'; }
  fltk=$(starts_of "$build/bench/bench_bare_window")
  row "start, exec to first picture (floor: a plain Xlib window)" ms "$(starts_of "$build/frosto")" \
    "$(starts_of "$build/bench/bench_xlib_window")" "<=base+3"
  row "start of the bare FLTK window beside it" ms "$fltk" "$(starts_of "$build/bench/bench_xlib_window")" "-"

  # CPU and memory of the game at scale 1, `rounds` runs of the desktop figures.
  for ((round = 0; round < rounds; round++)); do
    "${pinned[@]}" "$here/desktop_figures.sh" "$build/frosto" "$seconds" 2>/dev/null | grep '^scale 1'
  done >"$work/desktop"
  shares_of() { grep -F "scale 1, $1" "$work/desktop" | sed -E 's/.*game ([0-9.]+) %, X server ([0-9.]+) %.*/\1 \2/' | awk '{ print $1 + $2 }' | tr '\n' ' '; }
  desktop_playing=$(shares_of "playing (the route)")
  row "CPU on the finished-game screen, game + X, scale 1" % "$(shares_of "finished-game screen")" "" "<=0.1"
  row "CPU playing the route, game + X, scale 1" % "$desktop_playing" "" "<=0.9"
  row "peak memory, scale 1" MiB \
    "$(grep -F 'scale 1, peak memory' "$work/desktop" | sed -E 's/.*: ([0-9]+) KiB/\1/' | awk '{ printf "%.1f ", $1 / 1024 }')" "" "<=10"
  row "pacing, 250 frames: mean lateness" ms "$(bench_samples "$build/bench/bench_desktop_cadence_bench" \
    BM_Cadence250Frames/iterations:1 mean_lateness_ms)" "" "<=1"
fi

if wants wine && [ -x "$build/windows/frosto.exe" ]; then
  for ((round = 0; round < rounds; round++)); do
    "${pinned[@]}" "$here/wine_figures.sh" "$build/windows/frosto.exe" "$build/tests/e2e/frosto_opening_frame" \
      "$build" 2>/dev/null
  done >"$work/wine"
  wine_playing=$(grep -F 'playing (the route)' "$work/wine" |
    sed -E 's/.*frosto.exe ([0-9.]+) %, wineserver ([0-9.]+) %, X server ([0-9.]+) %.*/\1 \2 \3/' |
    awk '{ print $1 + $2 + $3 }' | tr '\n' ' ')
  row "wine: CPU playing the route, frosto.exe + wineserver + X (beside the Linux game + X)" % \
    "$wine_playing" "${desktop_playing:-}" "ratio<=3"
  row "wine: peak memory (beside the Linux game)" MiB \
    "$(grep -F 'peak memory' "$work/wine" | sed -E 's/.*: ([0-9]+) KiB/\1/' | awk '{ printf "%.1f ", $1 / 1024 }')" \
    "$(grep -F 'scale 1, peak memory' "$work/desktop" 2>/dev/null | sed -E 's/.*: ([0-9]+) KiB/\1/' | awk '{ printf "%.1f ", $1 / 1024 }')" \
    "ratio<=1.5"
fi

if wants browser && [ -d "$build/web/site" ]; then
  for ((round = 0; round < rounds; round++)); do
    "${pinned[@]}" "$here/browser_figures.sh" "$build" 20 2>/dev/null
  done >"$work/browser"
  number_after() { grep -F "$1" "$work/browser" | sed -E "s/.*$2.*/\\1/" | tr '\n' ' '; }
  row "browser: navigation to the first picture" ms "$(number_after 'navigation to the first picture' ': ([0-9.]+) ms')" "" "<=150"
  row "browser: renderer CPU on the finished-game screen" % \
    "$(number_after 'renderer on the finished-game screen' ': ([0-9.]+) %')" "" "<=0.1"
  row "browser: renderer CPU playing the route (beside the desktop game + X)" % \
    "$(number_after 'renderer playing' ': ([0-9.]+) %')" "${desktop_playing:-}" "ratio<=2"
fi

if wants replay; then
  forms=$build/bench/service/frosto_service_bench_forms
  route=$build/bench/bench_route_replay
  "$route" "$work/route.frrp" >/dev/null
  checks=""
  for ((round = 0; round < rounds; round++)); do
    start=$(date +%s%N)
    "${one_core[@]}" "$build/service/frosto_replay_check" <"$work/route.frrp" >/dev/null
    checks+="$((($(date +%s%N) - start) / 1000)) "
  done
  # One password check on one core: the hash rate of that core alone.
  hash_us=$("${one_core[@]}" "$forms" hashrate 3 | sed -E 's/password checks: ([0-9.]+) a second.*/\1/' |
    awk '{ print 1e6 / $1 }')
  row "verification of ten minutes of play (the route five times, in process)" µs \
    "$(bench_samples "$build/bench/bench_replay_bench" BM_PlayTenMinuteGame)" "$hash_us" "ratio<=0.1"
  row "the checker's process on the two-minute route, its start included" µs "$checks" "$hash_us" "-"
fi

if wants service; then
  SECONDS_EACH=$seconds SCORES=${SCORES:-1000000} "$here/service/service_figures.sh" "$build" >"$work/service" 2>&1 || true
  hash_rate=$(grep -m1 'password checks:' "$work/service" | sed -E 's/password checks: ([0-9.]+) a second.*/\1/')
  registrations=$(grep -m1 'Requests/sec' "$work/service" | awk '{ print $2 }')
  row "registrations a second (beside the password checks a second)" "/s" "$registrations" "$hash_rate" "ratio>=0.8"
  pages=$(grep 'front page:' "$work/service" | tail -n 2 | head -n 1 | sed -E 's/.*front page: ([0-9.]+) pages.*/\1/')
  row "front pages a second with the scores recorded" "/s" "$pages" "" ">=2000"
fi

echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
awk -F'\t' '
  function num(v) { return v == "-" ? v : sprintf("%.4g", v) }
  function met(value, base, goal) {
    if (goal == "-" || value == "-") return "-"
    if (goal ~ /^ratio<=/) { if (base == "-" || base == 0) return "-"; return value / base <= substr(goal, 8) + 0 ? "yes" : "no" }
    if (goal ~ /^ratio>=/) { if (base == "-" || base == 0) return "-"; return value / base >= substr(goal, 8) + 0 ? "yes" : "no" }
    if (goal ~ /^<=base\+/) { if (base == "-") return "-"; return value <= base + substr(goal, 8) ? "yes" : "no" }
    if (goal ~ /^<=/) return value <= substr(goal, 3) + 0 ? "yes" : "no"
    if (goal ~ /^>=/) return value >= substr(goal, 3) + 0 ? "yes" : "no"
    return "-"
  }
  BEGIN { printf "%-78s %-5s %10s %10s %10s %7s %-10s %s\n", "figure", "unit", "min", "median", "baseline", "ratio", "goal", "met" }
  {
    split($3, f, " "); ratio = (f[2] != "-" && $4 != "-" && $4 != 0) ? sprintf("%.2f", f[2] / $4) : "-"
    printf "%-78s %-5s %10s %10s %10s %7s %-10s %s\n", $1, $2, num(f[1]), num(f[2]), num($4), ratio, $5, met(f[2], $4, $5)
  }' "$rows"
