#!/usr/bin/env bash
# Builds the Debian package frosto_<version>_amd64.deb from a release build of
# the game alone in BUILD (default build/package) and prints its path.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$here/build/package}")
"$here/scripts/install-packages.sh"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DFROSTO_SERVICE=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
packed=$(cd "$build" && cpack -G DEB 2>&1) || { echo "$packed" >&2; exit 1; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
echo "$build/frosto_${version}_amd64.deb"
