#!/usr/bin/env bash
# Figures of the game in Debian's Chromium (headless), on the page a service of
# its own serves on the loopback: the sizes of the program and its script, raw
# and as gzip; the time from navigation to the first picture; the frames a second
# and the spread of the frame intervals while the route plays (bench/route/route.h,
# as on the desktop and under wine); and the processor time of the browser's
# renderer on the finished-game screen and while playing. Usage:
#   bench/browser_figures.sh BUILD [seconds of play, default 60, at most 100]
# BUILD was configured with -DFROSTO_WEB=ON (BUILD/service/frosto_service and
# BUILD/web/site). Every wait is bounded; the service, the browser and the
# temporary folder go on any exit. The desktop program's figure beside it:
# bench/desktop_figures.sh BUILD/frosto.
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=bench/figure_helpers.sh
source "$here/figure_helpers.sh"
# shellcheck source=bench/service/service_helpers.sh
source "$here/service/service_helpers.sh"
# shellcheck source=bench/route_helpers.sh
source "$here/route_helpers.sh"
build=$(realpath "${1:?usage: bench/browser_figures.sh BUILD [seconds of play]}")
seconds=${2:-60}
# The route plays two minutes; the figure starts a second in.
[ "$seconds" -le 100 ] || { echo "at most 100 seconds of play: the route plays two minutes" >&2; exit 2; }
site=$build/web/site
begin_bench_run

for file in "$site"/frosto-*.wasm "$site"/frosto-*.js; do
  printf '%s: %d bytes, %d as gzip\n' "${file##*.}" "$(stat -c %s "$file")" "$(stat -c %s "$file.gz")"
done

FROSTO_SERVICE_DATABASE="$work/service.sqlite" FROSTO_SERVICE_GAME_FILES="$site" \
  start_bench_service "$build/service/frosto_service" "$work/service.log"
pids+=("$service_pid")
[ -n "$port" ] || { echo "the service did not start:" >&2; cat "$work/service.log" >&2; exit 1; }
mkdir -p "$work/home"
HOME="$work/home" chromedriver --port=0 >"$work/driver.log" 2>&1 &
pids+=($!)
driver_port=$(port_told_in "$work/driver.log" "started successfully on port ")
[ -n "$driver_port" ] || { echo "chromedriver did not start" >&2; exit 1; }
driver=http://127.0.0.1:$driver_port

root=$([ "$(id -u)" -eq 0 ] && echo yes || true)
arguments=$(jq -nc --arg profile "$work/profile" --arg root "$root" '["--headless", "--disable-gpu", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage",
  "--window-size=1400,1000", "--user-data-dir=" + $profile] + (if $root == "yes" then ["--no-sandbox"] else [] end)')
session=$(curl -sf --max-time 60 -X POST "$driver/session" -d "$(jq -nc --argjson args "$arguments" \
  '{capabilities: {alwaysMatch: {browserName: "chrome", "goog:chromeOptions": {args: $args}}}}')" | jq -r .value.sessionId)
[ -n "$session" ] && [ "$session" != null ] || { echo "Chromium did not start" >&2; exit 1; }
end_session() { curl -sf --max-time 20 -X DELETE "$driver/session/$session" >/dev/null || true; }
trap 'end_session; end_bench_run' EXIT

in_page() {
  curl -sf --max-time 60 -X POST "$driver/session/$session/execute/sync" \
    -d "$(jq -nc --arg script "$1" '{script: $script, args: []}')" | jq -r .value
}

curl -sf --max-time 60 -X POST "$driver/session/$session/url" -d "{\"url\": \"http://127.0.0.1:$port/spela/\"}" >/dev/null
for _ in $(seq 200); do [ "$(in_page 'return document.body.dataset.firstPicture || ""')" != "" ] && break; sleep 0.1; done
echo "navigation to the first picture: $(in_page 'return document.body.dataset.firstPicture') ms"

# The renderers are the processes of the browser whose profile is ours.
renderer_cpu() {
  local total=0 pid
  for pid in $(pgrep -f -- "--type=renderer" || true); do
    # A process may end between the listing and the reading: the shell's own redirection then fails.
    if { tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null | grep -q -- "$work/profile"; then
      total=$(awk -v a="$total" -v b="$(cpu_of "$pid")" 'BEGIN { print a + b }')
    fi
  done
  echo "$total"
}
sleep 2
before=$(renderer_cpu)
sleep 20
after=$(renderer_cpu)
awk -v a="$after" -v b="$before" 'BEGIN { printf "renderer on the finished-game screen: %.2f %% of one core\n", (a - b) / 20 * 100 }'

# Playing is the route (bench/route/route.h) watched with ?repris=, as the desktop and
# wine figures watch it with --replay: the first score of the service's database.
route=$(route_replay "$build" "$work")
FROSTO_SERVICE_DATABASE="$work/service.sqlite" "$build/bench/service/frosto_service_bench_forms" route "$route"
curl -sf --max-time 60 -X POST "$driver/session/$session/url" \
  -d "{\"url\": \"http://127.0.0.1:$port/spela/?repris=1\"}" >/dev/null
sleep 1
in_page 'window.benchFrom = performance.now(); return 0;' >/dev/null
before=$(renderer_cpu)
sleep "$seconds"
after=$(renderer_cpu)
awk -v a="$after" -v b="$before" -v s="$seconds" 'BEGIN { printf "renderer playing the route: %.2f %% of one core\n", (a - b) / s * 100 }'
# shellcheck disable=SC2016  # the page's script, run as it is written
in_page 'const times = Module.frostoPage.presentTimes.filter((t) => t >= window.benchFrom);
  const gaps = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
  const at = (q) => gaps[Math.min(gaps.length - 1, Math.floor(q * gaps.length))].toFixed(2);
  return `while playing: ${((times.length - 1) / ((times[times.length - 1] - times[0]) / 1000)).toFixed(2)} frames a second; ` +
    `intervals ms: median ${at(0.5)}, 5% ${at(0.05)}, 95% ${at(0.95)}, 99% ${at(0.99)}, most ${gaps[gaps.length - 1].toFixed(2)}`;'
