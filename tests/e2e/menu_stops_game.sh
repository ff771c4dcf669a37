#!/usr/bin/env bash
# A menu held open stops the game: the picture stands still under the open menu
# and moves again once the menu is closed.
source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/frame_parts.sh"
game=$1

start_display
start_game "$game"
focus_game
xdotool key F1
sleep 1.5  # the butterflies are out and moving by now
xdotool keydown Left
sleep 0.3
xdotool keyup Left

# The right part of the frame (counters, lives) and the maze below the menu stay clear of it.
below_menu=340x150+0+120
# Without the menu the picture changes within a second.
shot_frame "$work/play-1.png"
sleep 1
shot_frame "$work/play-2.png"
crop "$work/play-1.png" "$below_menu" "$work/free-1.png"
crop "$work/play-2.png" "$below_menu" "$work/free-2.png"
! same_picture "$work/free-1.png" "$work/free-2.png" || fail "nothing moves in the game to begin with"

xdotool mousemove --window "$game_window" "$MenuSpel" 10 click 1
sleep 0.5
shot_frame "$work/open-1.png"
sleep 1
shot_frame "$work/open-2.png"
crop "$work/open-1.png" "$below_menu" "$work/still-1.png"
crop "$work/open-2.png" "$below_menu" "$work/still-2.png"
same_picture "$work/still-1.png" "$work/still-2.png" || fail "the game went on under the open menu"

xdotool key Escape
moving() {
  shot_frame "$work/closed.png"
  crop "$work/closed.png" "$below_menu" "$work/moved.png"
  ! same_picture "$work/still-2.png" "$work/moved.png"
}
wait_until 5 moving || fail "the game did not go on after the menu closed"
echo "the game stood still under the open menu and went on after it"
