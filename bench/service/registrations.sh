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
work=$(mktemp -d)
chmod 755 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ -d "$work/pg" ]; then as_server /usr/lib/postgresql/15/bin/pg_ctl stop -D "$work/pg" -m fast >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# PostgreSQL will not run as root.
as_server() {
  if [ "$(id -u)" -eq 0 ]; then setpriv --reuid nobody --regid nogroup --clear-groups -- "$@"; else "$@"; fi
}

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
  FROSTO_SERVICE_LISTEN=127.0.0.1:0 "$service" >"$work/service-$name.log" 2>&1 &
  pids+=($!)
  local port=""
  for _ in $(seq 100); do
    port=$(sed -n 's/.*listening on http:\/\/127.0.0.1:\([0-9]*\).*/\1/p' "$work/service-$name.log")
    [ -n "$port" ] && break
    sleep 0.1
  done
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

mkdir -p "$work/pg" "$work/socket"
if [ "$(id -u)" -eq 0 ]; then chown nobody:nogroup "$work/pg" "$work/socket"; fi
as_server /usr/lib/postgresql/15/bin/initdb -D "$work/pg" -U frosto --auth=trust --no-sync -E UTF8 --locale=C >/dev/null
port=$((20000 + RANDOM % 40000))
as_server /usr/lib/postgresql/15/bin/postgres -D "$work/pg" -k "$work/socket" -p "$port" -c listen_addresses= \
  -c max_connections=300 >"$work/postgres.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  /usr/lib/postgresql/15/bin/pg_isready -h "$work/socket" -p "$port" >/dev/null 2>&1 && break
  sleep 0.1
done
run_one PostgreSQL "postgresql:///postgres?host=$work/socket&port=$port&user=frosto"
