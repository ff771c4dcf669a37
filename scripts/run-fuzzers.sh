#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs each for a bounded time
# (FUZZ_SECONDS, default 20). A crash makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DFROSTO_FUZZ=ON -DFROSTO_DESKTOP=OFF >/dev/null
# Only the harnesses and what they link: the rest of the tree is built by the test build.
mapfile -t harnesses < <(for source in fuzz/fuzz_*.cpp; do basename "$source" .cpp; done)
cmake --build "$build" -j "$(nproc)" --target "${harnesses[@]}"
for harness in "$build"/fuzz/fuzz_*; do
  [ -x "$harness" ] || continue
  name=$(basename "$harness")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  # Real inputs to start from, where the harness has them (read, never written).
  seeds=()
  [ -d "fuzz/seeds/$name" ] && seeds=("fuzz/seeds/$name")
  echo "fuzzing $name for ${seconds}s"
  "$harness" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 "$corpus" "${seeds[@]}" \
    >"$build/$name.log" 2>&1 || { tail -n 40 "$build/$name.log"; echo "$name found a crash"; exit 1; }
  grep -E '^Done|stat::number_of_executed_units' "$build/$name.log" | tail -n 1 || true
done
