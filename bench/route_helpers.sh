# shellcheck shell=bash
# The route the CPU figures play (bench/route/route_replay.cpp): FROSTO_BENCH_ROUTE
# when set, else made into FOLDER by BUILD's bench_route_replay. Prints its path.
# Usage: route=$(route_replay BUILD FOLDER)
route_replay() {
  if [ -n "${FROSTO_BENCH_ROUTE:-}" ]; then
    echo "$FROSTO_BENCH_ROUTE"
    return
  fi
  local maker=$1/bench/bench_route_replay
  [ -x "$maker" ] || { echo "no route: build $maker (cmake --build BUILD --target bench_route_replay) or set FROSTO_BENCH_ROUTE" >&2; return 1; }
  "$maker" "$2/route.frrp" >/dev/null && echo "$2/route.frrp"
}
