#!/usr/bin/env bash
# Installs the Debian packages named that are missing: by default those of
# scripts/debian-packages.txt and scripts/service-packages.txt, with --service
# those of the service alone.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = "--service" ]; then
  mapfile -t wanted < <(grep -h -v -E '^\s*(#|$)' "$here/service-packages.txt" | sort -u)
elif [ $# -gt 0 ]; then
  wanted=("$@")
else
  mapfile -t wanted < <(grep -h -v -E '^\s*(#|$)' "$here/debian-packages.txt" "$here/service-packages.txt" | sort -u)
fi
missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# Another install may be running beside this one (a second checkout's test run): wait for its lock.
lock=(-o DPkg::Lock::Timeout=900)
$sudo apt-get "${lock[@]}" update -q
$sudo apt-get "${lock[@]}" install -y -q --no-install-recommends "${missing[@]}"
