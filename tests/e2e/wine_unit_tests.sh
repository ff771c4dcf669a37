#!/usr/bin/env bash
# The core's unit and scenario tests as the Windows build compiles them, run by
# wine: the same cases that pass on Linux, on the Windows ABI (32-bit long, the
# Windows C library). Usage: wine_unit_tests.sh frosto_tests.exe
source "$(dirname "$0")/session.sh"
tests=$1
# The tests name their fixtures by Linux paths, which wine finds on its Z: drive
# as long as the working folder is there too.
cd "$work"
timeout 900 wine "$tests" --gtest_brief=1 || fail "the Windows build's unit tests failed"
echo "the Windows build's unit tests passed under wine"
