#!/usr/bin/env bash
# The command line, before any window: --help and --version print and exit 0,
# an unknown argument and a missing display are told in a line, with status 2.
source "$(dirname "$0")/session.sh"
game=$1

out=$(env -u DISPLAY timeout 30 "$game" --help) || fail "--help ended with $?"
[[ $out == "Usage: frosto"* ]] || fail "--help printed: $out"
out=$(env -u DISPLAY timeout 30 "$game" --version) || fail "--version ended with $?"
[[ $out =~ ^frosto\ [0-9]+\.[0-9]+$ ]] || fail "--version printed: $out"

code=0
errors=$(env -u DISPLAY timeout 30 "$game" --fullscreen 2>&1 >/dev/null) || code=$?
[ "$code" -eq 2 ] && [[ $errors == *'"--fullscreen"'* ]] || fail "an unknown argument gave $code: $errors"

for display in "" ":999"; do
  code=0
  errors=$(env DISPLAY="$display" timeout 30 "$game" 2>&1 >/dev/null) || code=$?
  [ "$code" -eq 2 ] && [[ $errors == *DISPLAY* ]] || fail "DISPLAY=$display gave $code: $errors"
done
echo "the command line and a missing display are answered"
