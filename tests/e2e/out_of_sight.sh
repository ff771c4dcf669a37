#!/usr/bin/env bash
# A minimised window stands the game still: fifteen seconds minimised at the
# start of a game, and the butterflies, which come out after four seconds of
# play, are still not out when the window comes back, nor is a life lost.
source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/frame_parts.sh"
game=$1

start_display
start_window_manager
start_game "$game"
focus_game
xdotool key F1
sleep 0.5

shot_frame "$work/before.png"
lives_before=$(count_penguins "$work/before.png")

xdotool windowminimize --sync "$game_window"
sleep 15
xdotool windowactivate --sync "$game_window"
sleep 0.3
shot_frame "$work/after.png"
lives_after=$(count_penguins "$work/after.png")
[ "$lives_after" -eq "$lives_before" ] || fail "$lives_before spare lives before minimising, $lives_after after"
wings=$(count_exactly "$work/after.png" "$WingViolet")
[ "$wings" -eq 0 ] || fail "the butterflies came out while the window was minimised"

# And the game goes on once it is seen again.
moving() {
  shot_frame "$work/later.png"
  ! same_picture "$work/after.png" "$work/later.png"
}
wait_until 5 moving || fail "the game did not go on after the window came back"
echo "the game stood still while minimised and went on after it"
