#!/usr/bin/env bash
# ./test runs the tests with the user's home read-only to them: a test that wrote
# there would fail at once, whatever else writes in the home meanwhile.
set -euo pipefail
if [ -z "${FROSTO_USER_HOME:-}" ]; then
  echo "run by ctest alone: the user's home is read-only to the tests only under ./test"
  exit 77
fi
probe="$FROSTO_USER_HOME/.frosto-write-probe-$$"
if (: >"$probe") 2>/dev/null; then
  rm -f "$probe"
  echo "wrote $probe: the user's home is writable to the tests"
  exit 1
fi
echo "the user's home $FROSTO_USER_HOME refused a write, as it should"
