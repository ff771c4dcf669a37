#!/usr/bin/env bash
# The systemd units of the service as systemd reads them: every line understood, the
# sandboxing in place (systemd's exposure score under 2.0 of 10), and the logrotate
# file as logrotate reads it.
set -euo pipefail
program=$1
deploy="$(dirname "$0")/../deploy"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
# The program as built here; the settings file is the operator's, absent on a test machine.
sed -e "s#/usr/local/bin/frosto_service#$program#" \
    -e "s#EnvironmentFile=/etc/#EnvironmentFile=-/etc/#" "$deploy/frosto-service.service" >"$folder/frosto-service.service"
cp "$deploy/frosto-service.socket" "$folder/"
problems=$(systemd-analyze verify "$folder/frosto-service.socket" "$folder/frosto-service.service" 2>&1 || true)
if [ -n "$problems" ]; then
  echo "systemd-analyze verify: $problems" >&2
  exit 1
fi
systemd-analyze security --offline=yes --threshold=20 "$folder/frosto-service.service" | tail -1
# The log the unit names is the one logrotate rotates, and the signal goes to that unit.
log=$(sed -n 's/^Environment=FROSTO_SERVICE_ACCESS_LOG=//p' "$deploy/frosto-service.service")
grep -q "^$log {" "$deploy/frosto-service.logrotate" || { echo "logrotate does not rotate $log" >&2; exit 1; }
grep -q "kill --signal=SIGHUP --kill-who=main frosto-service.service" "$deploy/frosto-service.logrotate" ||
  { echo "logrotate does not send SIGHUP to the service" >&2; exit 1; }
# What logrotate itself makes of the file, on a copy that rotates a log of our own.
sed -e "s#$log#$folder/access.log#" -e "s#systemctl kill.*#true#" "$deploy/frosto-service.logrotate" >"$folder/logrotate.conf"
echo "a line" >"$folder/access.log"
logrotate --force --state "$folder/logrotate.state" "$folder/logrotate.conf"
[ -f "$folder/access.log.1" ] || { echo "logrotate did not rotate the log" >&2; exit 1; }
