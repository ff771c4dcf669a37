#!/usr/bin/env bash
# The Windows program's read-me names every setting the game reads.
set -euo pipefail
sources=$1
settings=$(grep -ohE '"FROSTO_[A-Z_]+"' "$sources/online/settings.cpp" | tr -d '"' | sort -u)
[ -n "$settings" ] || { echo "no settings found in online/settings.cpp"; exit 1; }
for setting in $settings; do
  grep -qE "^  $setting " "$sources/scripts/windows-readme.txt" || { echo "the read-me does not name $setting"; exit 1; }
done
echo "the read-me names $(wc -w <<<"$settings") settings"
