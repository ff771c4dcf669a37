#!/usr/bin/env bash
# A malformed setting stops the game at start-up, before any window: one line on
# standard error that names the variable, and exit status 2.
source "$(dirname "$0")/session.sh"
game=$1
for setting in "FROSTO_SERVICE_HOST=bad host" "FROSTO_SPONSOR_HOST=" "FROSTO_SCRAMBLE_KEY=12" "FROSTO_SCALE=9"; do
  name=${setting%%=*}
  code=0
  errors=$(env -u DISPLAY "$setting" timeout 60 "${game_runner[@]}" "$game" 2>&1 >/dev/null) || code=$?
  [ "$code" -eq 2 ] || fail "$setting gave exit $code: $errors"
  [ "$(wc -l <<<"$errors")" -eq 1 ] && [[ $errors == "$name "* ]] || fail "$setting gave: $errors"
done
echo "malformed settings are refused with status 2"
