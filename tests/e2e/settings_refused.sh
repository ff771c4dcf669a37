#!/usr/bin/env bash
# A malformed setting stops the game at start-up, before any window: one line on
# standard error that names the variable, and exit status 2.
source "$(dirname "$0")/session.sh"
game=$1
if [ ${#game_runner[@]} -eq 0 ]; then
  # The Linux program must stop before it even looks for a display.
  before_window=(env -u DISPLAY)
else
  # Windows always has a desktop; wine without a display crashes its own helpers.
  start_display
  before_window=(env)
fi
for setting in "FROSTO_SERVICE_HOST=bad host" "FROSTO_SPONSOR_HOST=" "FROSTO_SCRAMBLE_KEY=12" "FROSTO_SCALE=9"; do
  name=${setting%%=*}
  code=0
  errors=$("${before_window[@]}" "$setting" timeout 60 "${game_runner[@]}" "$game" 2>&1 >/dev/null) || code=$?
  [ "$code" -eq 2 ] || fail "$setting gave exit $code: $errors"
  [ "$(wc -l <<<"$errors")" -eq 1 ] && [[ $errors == "$name "* ]] || fail "$setting gave: $errors"
done
echo "malformed settings are refused with status 2"
