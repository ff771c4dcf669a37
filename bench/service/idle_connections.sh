#!/usr/bin/env bash
# A full connection table as an attacker keeps it: IDLE (20000) connections that send
# nothing, from ADDRESSES (400) loopback addresses (127.0.1.1 on), each opened again
# REOPEN_SECONDS (0: at once) after the service closes it, against the service's
# default table of 10,000.
# Meanwhile a normal client reads the front page, over kept-alive connections (wrk)
# and over a new connection for each page: its pages a second, median and 99th
# percentile, and its failures; and what the service counted (evicted, refused,
# closed at deadlines).
# Usage, from a release build:
#   cmake --build build/bench --target frosto_service && bench/service/idle_connections.sh build/bench
# Settings: IDLE (20000), ADDRESSES (400), REOPEN_SECONDS (0), SECONDS_EACH (20), FRESH (2000),
# WRK_THREADS (4).
set -euo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
service="$build/service/frosto_service"
seconds=${SECONDS_EACH:-20}
idle=${IDLE:-20000}
addresses=${ADDRESSES:-400}
fresh=${FRESH:-2000}
reopen=${REOPEN_SECONDS:-0}
ulimit -n "$(ulimit -Hn)"
# shellcheck source=bench/service/service_helpers.sh
source "$here/service_helpers.sh"
serve_pages_unguarded
begin_bench_run

export FROSTO_SERVICE_DATABASE="$work/service.sqlite" FROSTO_SERVICE_METRICS_LISTEN=127.0.0.1:0
start_bench_service "$service" "$work/service.log"
pids+=("$service_pid")
metrics=$(port_told_in "$work/service.log" "metrics on http://127.0.0.1:")
[ -n "$port" ] || { cat "$work/service.log"; exit 1; }

# The holders, each in a process of its own (a process may open only so many files).
per_holder=$(($(ulimit -n) - 100))
holders=$(( (idle + per_holder - 1) / per_holder ))
for h in $(seq 0 $((holders - 1))); do
  python3 - "$port" "$((idle / holders))" "$addresses" "$h" "$work/held-$h" "$reopen" <<'PYTHON' &
import selectors, socket, sys, time
port, count, addresses, holder, flag = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
reopen = float(sys.argv[6])
selector = selectors.DefaultSelector()
def source(i):
    n = (holder * count + i) % addresses
    return "127.0.%d.%d" % (1 + n // 250, 1 + n % 250)
def open_one(i):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setblocking(False)
    s.bind((source(i), 0))
    try:
        s.connect(("127.0.0.1", port))
    except BlockingIOError:
        pass
    selector.register(s, selectors.EVENT_READ, i)
for i in range(count):
    open_one(i)
open(flag, "w").close()
due = []
while True:
    for key, _ in selector.select(0.05 if due else 1):
        s = key.fileobj
        try:
            gone = s.recv(4096) == b""
        except OSError:
            gone = True
        if gone:
            selector.unregister(s)
            s.close()
            due.append((time.monotonic() + reopen, key.data))
    now = time.monotonic()
    while due and due[0][0] <= now:
        open_one(due.pop(0)[1])
PYTHON
  pids+=($!)
done
for h in $(seq 0 $((holders - 1))); do until [ -e "$work/held-$h" ]; do sleep 0.2; done; done
sleep 2
echo "== $idle idle connections from $addresses addresses, each opened again ${reopen}s after it is closed"
echo "service: $(find "/proc/$service_pid/fd" -mindepth 1 -maxdepth 1 | wc -l) open files"
echo "normal client, 8 kept-alive connections, ${seconds}s: $(front_pages 8)"
python3 - "$port" "$fresh" <<'PYTHON'
import socket, sys, time
port, count = int(sys.argv[1]), int(sys.argv[2])
took, failed = [], 0
for _ in range(count):
    start = time.monotonic()
    try:
        s = socket.create_connection(("127.0.0.1", port), timeout=5)
        s.sendall(b"GET / HTTP/1.1\r\nHost: frosto\r\nConnection: close\r\n\r\n")
        answer = b""
        while True:
            part = s.recv(65536)
            if not part:
                break
            answer += part
        s.close()
        if not answer.startswith(b"HTTP/1.1 200"):
            failed += 1
            continue
    except OSError:
        failed += 1
        continue
    took.append(time.monotonic() - start)
took.sort()
def at(share):
    return took[min(len(took) - 1, int(share * len(took)))] * 1000 if took else float("nan")
print("normal client, a new connection a page, %d pages: median %.2f ms, 99%% %.2f ms, failed %d"
      % (count, at(0.5), at(0.99), failed))
PYTHON
curl -s "http://127.0.0.1:$metrics/metrics" | grep -E '^frosto_connections_total|^frosto_open_connections'
