#!/usr/bin/env bash
# The service's figures side by side in one run on the loopback, on SQLite:
#   - password checks a second on every core (the limit of registrations) and the
#     registrations a second the service makes;
#   - front pages (the boards) a second and their latency, on an empty database
#     and with SCORES (1000000) scores recorded;
#   - IDLE (10000) connections that send nothing held open while a normal client reads
#     pages: its latency, and the service's memory for each idle connection.
# Usage, from a release build with the benchmarks:
#   bench/service/service_figures.sh build/bench
# Settings: SECONDS_EACH (10), SCORES (1000000), IDLE (10000), CONNECTIONS (64), WRK_THREADS (4).
set -euo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
service="$build/service/frosto_service"
helper="$build/bench/service/frosto_service_bench_forms"
seconds=${SECONDS_EACH:-10}
scores=${SCORES:-1000000}
idle=${IDLE:-10000}
connections=${CONNECTIONS:-64}
export FROSTO_SERVICE_CONNECTIONS=$((idle + 1000)) FROSTO_SERVICE_CONNECTIONS_PER_CLIENT=$((idle + 1000))
export FROSTO_SERVICE_IDLE_SECONDS=3600
ulimit -n "$(ulimit -Hn)"
# shellcheck source=bench/service/service_helpers.sh
source "$here/service_helpers.sh"
serve_pages_unguarded
begin_bench_run


# Starts the service on the database; sets $port and $service_pid.
start_service() {
  export FROSTO_SERVICE_DATABASE=$1
  start_bench_service "$service" "$work/service.log"
  pids+=("$service_pid")
}

stop_service() {
  kill "$service_pid"
  wait "$service_pid" 2>/dev/null || true
}


rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

echo "== registrations"
"$helper" hashrate 5
"$here/registrations.sh" "$build" 2>/dev/null

echo "== boards, empty database: $connections connections, ${seconds}s"
start_service "$work/empty.sqlite"
echo "front page: $(front_pages "$connections")"
stop_service

echo "== boards, $scores scores over 28 days: $connections connections, ${seconds}s"
export FROSTO_SERVICE_DATABASE="$work/full.sqlite"
started=$(date +%s)
"$helper" scores 20000 "$scores" 28
echo "recorded in $(($(date +%s) - started)) s"
start_service "$work/full.sqlite"
echo "front page: $(front_pages "$connections")"

echo "== $idle idle connections held, a normal client reading pages (8 connections, ${seconds}s)"
before=$(rss_kib "$service_pid")
python3 - "$port" "$idle" "$work/held" <<'EOF' &
import socket, sys, time, os
port, count, flag = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
held = []
for _ in range(count):
    s = socket.create_connection(("127.0.0.1", port))
    held.append(s)
open(flag, "w").close()
time.sleep(3600)
EOF
holder=$!
pids+=("$holder")
until [ -e "$work/held" ]; do sleep 0.2; done
sleep 1
after=$(rss_kib "$service_pid")
echo "normal client: $(front_pages 8)"
open=$(find "/proc/$service_pid/fd" -mindepth 1 -maxdepth 1 | wc -l)
echo "service: $open open files; resident memory $before KiB before, $after KiB with the idle connections:" \
  "$(( (after - before) * 1024 / idle )) bytes each (the kernel's socket buffers come on top)"
kill "$holder"
stop_service
