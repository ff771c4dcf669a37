#!/usr/bin/env bash
# A scale asked for that the screen cannot hold gives the largest that fits,
# said in one line on standard error: FROSTO_SCALE=5 on 1366 x 768 opens at 2.
source "$(dirname "$0")/session.sh"
game=$1

start_display 1366x768
export FROSTO_SCALE=5
start_game "$game"
geometry=$(xdotool getwindowgeometry "$game_window" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "$((421 * 2))x$(((271 + menu_bar_unit) * 2))" ] || fail "FROSTO_SCALE=5 on 1366 x 768 gave a window of $geometry"
wait_until 5 grep -q '^FROSTO_SCALE=5 does not fit' "$work/game.log" || fail "nothing said on standard error: $(cat "$work/game.log")"
[ "$(grep -c 'FROSTO_SCALE' "$work/game.log")" -eq 1 ] || fail "more than one line: $(cat "$work/game.log")"
echo "a scale too large for the screen is clamped to the largest that fits, and said"
