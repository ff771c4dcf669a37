#!/usr/bin/env bash
# Front pages (the boards) a second and their latency with SCORES scores recorded,
# for one or more builds of the service on one database, ROUNDS rounds taking the
# builds in turn, each line with the load average as it began: a change beside the
# build before it, on a machine that others share. The processor time the service
# (and PostgreSQL, when it is the database) took for 1000 pages moves less with the
# machine's other work than the pages a second do.
# Usage, from release builds with the benchmarks:
#   bench/service/boards.sh build/bench [build/before ...]
# Settings: DATABASE (sqlite or postgresql), SCORES (1000000) of MEMBERS (20000) over
# 28 days, ROUNDS (3), SECONDS_EACH (10), CONNECTIONS (64), WRK_THREADS (4), and
# SQLITE_FILE: an SQLite database kept between runs (filled when it is missing).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
builds=()
for build in "$@"; do builds+=("$(realpath "$build")"); done
helper="${builds[0]}/bench/service/frosto_service_bench_forms"
database=${DATABASE:-sqlite}
scores=${SCORES:-1000000}
members=${MEMBERS:-20000}
rounds=${ROUNDS:-3}
seconds=${SECONDS_EACH:-10}
connections=${CONNECTIONS:-64}
# shellcheck source=bench/service/service_helpers.sh
source "$here/service_helpers.sh"
serve_pages_unguarded
# shellcheck source=bench/figure_helpers.sh
source "$here/../figure_helpers.sh"
begin_bench_run

record() {
  local started
  started=$(date +%s)
  "$helper" scores "$members" "$scores" 28
  echo "recorded $scores scores of $members members in $(($(date +%s) - started)) s"
}

if [ "$database" = postgresql ]; then
  # Filling is no part of the figure: commits need not wait for the disk.
  start_bench_postgres "$work" -c synchronous_commit=off
  pids+=("$postgres_pid")
  export FROSTO_SERVICE_DATABASE=$postgres_address
  record
else
  export FROSTO_SERVICE_DATABASE=${SQLITE_FILE:-$work/boards.sqlite}
  [ -e "$FROSTO_SERVICE_DATABASE" ] || record
fi

# The processor seconds of PostgreSQL's processes so far (0 on SQLite): the server's
# own, as its pid file names it, and those it started for each connection.
database_cpu() {
  local total=0 pid server
  if [ "$database" = postgresql ]; then
    server=$(head -n 1 "$work/pg/postmaster.pid")
    for pid in "$server" $(pgrep -P "$server"); do
      total=$(awk -v a="$total" -v b="$(cpu_of "$pid" 2>/dev/null || echo 0)" 'BEGIN { print a + b }')
    done
  fi
  echo "$total"
}

echo "== front page on $database, $connections connections, $FROSTO_SERVICE_THREADS service threads, ${seconds}s"
for round in $(seq "$rounds"); do
  for build in "${builds[@]}"; do
    load=$(cut -d' ' -f1-3 /proc/loadavg)
    start_bench_service "$build/service/frosto_service" "$work/service.log"
    pids+=("$service_pid")
    # The first page renders the boards; the figure is of the kept ones.
    wrk -t 1 -c 1 -d 1s "http://127.0.0.1:$port/" >/dev/null
    before=$(database_cpu)
    before_service=$(cpu_of "$service_pid")
    pages=$(front_pages "$connections")
    service_cpu=$(awk -v a="$before_service" -v b="$(cpu_of "$service_pid")" 'BEGIN { print b - a }')
    database_used=$(awk -v a="$before" -v b="$(database_cpu)" 'BEGIN { print b - a }')
    per_thousand=$(sed -n 's/.*Requests\/sec: *\([0-9.]*\).*/\1/p' <<<"$pages" |
      awk -v s="$service_cpu" -v d="$database_used" -v t="$seconds" \
        '{ printf "service %.1f ms, database %.1f ms", s * 1e6 / ($1 * t), d * 1e6 / ($1 * t) }')
    echo "round $round, $build (load $load): $pages; processor time for 1000 pages: $per_thousand"
    kill "$service_pid"
    wait "$service_pid" 2>/dev/null || true
  done
done
