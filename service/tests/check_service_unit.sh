#!/usr/bin/env bash
# The systemd unit of the service as systemd reads it: every line understood, and
# the sandboxing in place (systemd's exposure score under 2.0 of 10).
set -euo pipefail
program=$1
unit_source="$(dirname "$0")/../deploy/frosto-service.service"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
# The program as built here; the settings file is the operator's, absent on a test machine.
sed -e "s#/usr/local/bin/frosto_service#$program#" \
    -e "s#EnvironmentFile=/etc/#EnvironmentFile=-/etc/#" "$unit_source" >"$folder/frosto-service.service"
problems=$(systemd-analyze verify "$folder/frosto-service.service" 2>&1 || true)
if [ -n "$problems" ]; then
  echo "systemd-analyze verify: $problems" >&2
  exit 1
fi
systemd-analyze security --offline=yes --threshold=20 "$folder/frosto-service.service" | tail -1
