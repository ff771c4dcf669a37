#!/usr/bin/env bash
# Registrations a second and their latency under load, on SQLite and on PostgreSQL,
# beside the rate at which this machine checks passwords on every core (a
# registration costs one check, so that rate is the limit); on SQLite once more
# with every form a whole game and its replay, which the service plays again
# before it records the score. Usage, from a release build with the benchmarks:
#   bench/service/registrations.sh build/bench
# Settings: SECONDS_EACH (20), CONNECTIONS (64), WRK_THREADS (4), GAMES_A_SECOND (100: whole
# games prepared for each second of the replay run), and the service's own
# FROSTO_PASSWORD_PASSES / FROSTO_PASSWORD_MEMORY_KIB / FROSTO_SERVICE_THREADS.
set -euo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
service="$build/service/frosto_service"
helper="$build/bench/service/frosto_service_bench_forms"
seconds=${SECONDS_EACH:-20}
connections=${CONNECTIONS:-64}
export WRK_THREADS=${WRK_THREADS:-4}
export FROSTO_SERVICE_THREADS=${FROSTO_SERVICE_THREADS:-$(nproc)}
export FROSTO_SERVICE_RATE=1000000
# shellcheck source=bench/service/service_helpers.sh
source "$here/service_helpers.sh"
begin_bench_run

# run_one NAME DATABASE [games FORMS_A_SECOND]: forms without replays, or whole games.
run_one() {
  local name=$1
  export FROSTO_SERVICE_DATABASE=$2
  local kind=${3:-prepare}
  local forms=$((seconds * ${4:-2000}))
  # Forms without a replay count as recorded only where unverified scores are let in.
  if [ "$kind" = games ]; then export FROSTO_UNVERIFIED_SCORES=no; else export FROSTO_UNVERIFIED_SCORES=yes; fi
  "$helper" "$kind" 500 "$forms" "$work/forms-$name.txt"
  export FORMS_FILE="$work/forms-$name.txt"
  start_bench_service "$service" "$work/service-$name.log"
  pids+=("$service_pid")
  echo "== $name: $connections connections, $WRK_THREADS wrk threads, $FROSTO_SERVICE_THREADS service threads, ${seconds}s"
  wrk -t "$WRK_THREADS" -c "$connections" -d "${seconds}s" --timeout 30s -s "$here/forms.lua" "http://127.0.0.1:$port" |
    grep -E 'Requests/sec|replies:|latency:|Non-2xx|Socket errors'
  kill "${pids[-1]}"
  wait "${pids[-1]}" 2>/dev/null || true
  "$helper" count
}

"$helper" hashrate 10
run_one SQLite "$work/service.sqlite"
# Each game takes a few milliseconds to play for its replay: as many as the hash lets through.
run_one SQLite-replays "$work/replays.sqlite" games "${GAMES_A_SECOND:-100}"

start_bench_postgres "$work"
pids+=("$postgres_pid")
run_one PostgreSQL "$postgres_address"
