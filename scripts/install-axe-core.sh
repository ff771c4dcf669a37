#!/usr/bin/env bash
# Installs axe-core, the accessibility checker the tests of the service's pages run
# in the browser, from the npm registry into build/npm/ (npm's cache goes there too,
# not into the home folder). npm itself comes from Debian when it is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
version=4.14.1
target="$root/build/npm"
if [ -f "$target/node_modules/axe-core/package.json" ] &&
  grep -q "\"version\": \"$version\"" "$target/node_modules/axe-core/package.json"; then
  exit 0
fi
command -v npm >/dev/null || "$root/scripts/install-packages.sh" npm
mkdir -p "$target"
npm install --prefix "$target" --cache "$target/cache" --no-audit --no-fund --no-save --loglevel=error \
  "axe-core@$version"
