#!/usr/bin/env bash
# Builds the Windows program on Debian and packs it for players:
# build/windows-release/frosto-<version>-win64.zip holds frosto.exe (one
# self-contained executable, no DLL beside it) and a short read-me in Swedish.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh

build=build/windows-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DFROSTO_WINDOWS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target frosto_windows

version=$(sed -n 's/^project(frosto VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "no version in CMakeLists.txt" >&2; exit 1; }
zip_file="$build/frosto-$version-win64.zip"
staging=$(mktemp -d "${TMPDIR:-/tmp}/frosto-zip.XXXXXX")
trap 'rm -rf "$staging"' EXIT
x86_64-w64-mingw32-strip -o "$staging/frosto.exe" "$build/windows/frosto.exe"
# Notepad reads the read-me best as UTF-8 with its byte-order mark and CR LF line ends.
{ printf '\xef\xbb\xbf'; sed 's/$/\r/' scripts/windows-readme.txt; } >"$staging/LASMIG.txt"
rm -f "$zip_file"
(cd "$staging" && zip -q -X -9 "$OLDPWD/$zip_file" frosto.exe LASMIG.txt)
echo "$zip_file"
