# shellcheck shell=bash disable=SC2034,SC2154  # sourced: it shares variables with the script
# Shared by the service's figure scripts (sourced): the service on a free port of the
# loopback, and a PostgreSQL of the run's own in a folder of the run, on a socket only
# (the caller's cleanup stops it with stop_bench_postgres).

# The service as the page benches run it: a thread a core, no flood guard in the
# way, no access log; wrk with WRK_THREADS threads (4). The scores recorded for the
# boards carry no replay: the boards show them as unverified ones.
serve_pages_unguarded() {
  export WRK_THREADS=${WRK_THREADS:-4}
  export FROSTO_SERVICE_THREADS=${FROSTO_SERVICE_THREADS:-$(nproc)}
  export FROSTO_SERVICE_RATE=1000000 FROSTO_SERVICE_READ_RATE=100000000 FROSTO_SERVICE_ACCESS_LOG=none
  export FROSTO_UNVERIFIED_SCORES=yes
}

# A folder of the run's own in `work`, removed as the script ends, with every process
# listed in `pids` stopped and the run's PostgreSQL, if it has one.
begin_bench_run() {
  work=$(mktemp -d)
  chmod 755 "$work"
  pids=()
  trap end_bench_run EXIT
}

end_bench_run() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  stop_bench_postgres "$work"
  rm -rf "$work"
}

# Waits up to 20 s for the file $1 to tell "$2" and a port number; prints the port,
# nothing when none came.
port_told_in() {
  local told
  for _ in $(seq 200); do
    told=$(grep -o "$2[0-9]*" "$1" 2>/dev/null | head -n1) || true
    told=${told#"$2"}
    if [ -n "$told" ]; then echo "$told"; return; fi
    sleep 0.1
  done
}

# Starts the service $1 (its output in $2) on FROSTO_SERVICE_DATABASE; its port is in
# `port` (empty when it did not start) and its process id in `service_pid`.
start_bench_service() {
  FROSTO_SERVICE_LISTEN=127.0.0.1:0 "$1" >"$2" 2>&1 &
  service_pid=$!
  port=$(port_told_in "$2" "listening on http://127.0.0.1:")
}

# PostgreSQL will not run as root.
as_server() {
  if [ "$(id -u)" -eq 0 ]; then setpriv --reuid nobody --regid nogroup --clear-groups -- "$@"; else "$@"; fi
}

# Starts the server in $1/pg with extra settings $2...; its address is in `postgres_address`
# and its process id in `postgres_pid`.
start_bench_postgres() {
  local work=$1
  shift
  mkdir -p "$work/pg" "$work/socket"
  chmod 755 "$work"
  if [ "$(id -u)" -eq 0 ]; then chown nobody:nogroup "$work/pg" "$work/socket"; fi
  as_server /usr/lib/postgresql/15/bin/initdb -D "$work/pg" -U frosto --auth=trust --no-sync -E UTF8 --locale=C >/dev/null
  local port=$((20000 + RANDOM % 40000))
  as_server /usr/lib/postgresql/15/bin/postgres -D "$work/pg" -k "$work/socket" -p "$port" -c listen_addresses= \
    -c max_connections=300 "$@" >"$work/postgres.log" 2>&1 &
  postgres_pid=$!
  for _ in $(seq 100); do
    /usr/lib/postgresql/15/bin/pg_isready -h "$work/socket" -p "$port" >/dev/null 2>&1 && break
    sleep 0.1
  done
  postgres_address="postgresql:///postgres?host=$work/socket&port=$port&user=frosto"
}

# wrk on the front page of the service at `port` over $1 connections for `seconds`:
# pages a second, the median and the 99th percentile, and any failures, on one line.
front_pages() {
  wrk -t "$WRK_THREADS" -c "$1" -d "${seconds}s" --timeout 10s --latency "http://127.0.0.1:$port/" |
    grep -E 'Requests/sec|^ +(50|99)%|Non-2xx|Socket errors' | tr -s ' ' | paste -sd ' ' -
}

stop_bench_postgres() {
  if [ -d "$1/pg" ]; then as_server /usr/lib/postgresql/15/bin/pg_ctl stop -D "$1/pg" -m fast >/dev/null 2>&1 || true; fi
}
