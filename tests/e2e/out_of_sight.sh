#!/usr/bin/env bash
# A window out of sight stands the game still: fifteen seconds minimised at the
# start of a game, and the butterflies, which come out after four seconds of
# play, are still not out when the window comes back, nor is a life lost; the
# same for eight seconds wholly covered by another window, and (the Linux
# program) for eight seconds unmapped with nothing over it, as a window manager
# minimises without covering.
source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/frame_parts.sh"
game=$1

start_display
start_window_manager
start_game "$game"
focus_game
xdotool key F1
sleep 0.5

# The game as it stands before the window goes out of sight.
note_before() {
  shot_frame "$work/before.png"
  lives_before=$(count_penguins "$work/before.png")
}

# Back in sight after $1 ("minimised", "covered"): no spare life lost, the
# butterflies still in, and the game going on.
expect_stood_still_while() {
  sleep 0.3
  shot_frame "$work/after.png"
  local lives_after wings
  lives_after=$(count_penguins "$work/after.png")
  [ "$lives_after" -eq "$lives_before" ] || fail "$lives_before spare lives before the window was $1, $lives_after after"
  wings=$(count_exactly "$work/after.png" "$WingViolet")
  [ "$wings" -eq 0 ] || fail "the butterflies came out while the window was $1"
  wait_until 5 moving || fail "the game did not go on after the window was $1"
}
moving() {
  shot_frame "$work/later.png"
  ! same_picture "$work/after.png" "$work/later.png"
}

note_before
xdotool windowminimize --sync "$game_window"
sleep 15
xdotool windowactivate --sync "$game_window"
expect_stood_still_while minimised

# Another window, made small in a corner away from the game window, then laid
# over it, bigger than the screen; for the Windows program one of wine's own,
# since wine knows nothing of the X windows over its windows.
if [ -n "${FROSTO_E2E_WINE_PREFIX:-}" ]; then
  wine notepad >/dev/null 2>&1 &
  cover_pid=$!
  cover=$(timeout 60 xdotool search --sync --onlyvisible --name 'Notepad' | head -n1) || fail "no covering window"
else
  xmessage -geometry 100x50+0+0 "over the game" &
  cover_pid=$!
  cover=$(timeout 10 xdotool search --sync --onlyvisible --name '^xmessage$' | head -n1) || fail "no covering window"
fi
xdotool windowsize --sync "$cover" 100 50 windowmove --sync "$cover" 690 540
# Raised and given the keyboard, as a click would: wine takes a window that is
# only focused for one in the background.
xdotool windowactivate --sync "$game_window"
xdotool key F1
sleep 0.3
note_before
xdotool windowsize --sync "$cover" 900 700 windowmove --sync "$cover" 0 0 windowactivate --sync "$cover"
sleep 8
stop "$cover_pid" || true
expect_stood_still_while covered

if [ -z "${FROSTO_E2E_WINE_PREFIX:-}" ]; then
  xdotool windowactivate --sync "$game_window" key F1
  sleep 0.3
  note_before
  xdotool windowunmap --sync "$game_window"
  sleep 8
  xdotool windowmap --sync "$game_window" windowactivate --sync "$game_window"
  expect_stood_still_while unmapped
fi
echo "the game stood still while minimised, covered and unmapped, and went on after each"
