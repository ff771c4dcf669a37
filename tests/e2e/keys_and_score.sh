#!/usr/bin/env bash
# F1 starts a game on the finished-game screen, the arrow keys move the penguin,
# and the dots it eats show in the score; F11 into full screen and Alt+Enter back
# before it leaves nothing else behind (no menu chosen to take the keys).
source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/frame_parts.sh"
game=$1

start_display
start_game "$game"
focus_game

banner_in() { [ "$(count_colour "$1" "$Banner" "$BannerGold")" -gt 100 ]; }
opening_shown() { shot_frame "$work/opening.png" && banner_in "$work/opening.png"; }
wait_until 20 opening_shown || fail "the opening picture never showed its banner"

geometry() { xdotool getwindowgeometry "$game_window" 2>/dev/null | sed -n 's/.*Geometry: //p'; }
windowed=$(geometry)
# The toolkit may make the window anew for full screen and back (with no window
# manager, its full-screen window has no name of its own): each wait takes the
# window with the keyboard focus or the one named Frosto, whichever has the size
# looked for, never a window that has gone.
window_sized() {
  local candidate now
  for candidate in $(xdotool getwindowfocus 2>/dev/null) \
    $(xdotool search --onlyvisible --name '^Frosto$' 2>/dev/null); do
    game_window=$candidate
    now=$(geometry) && [ -n "$now" ] && "$@" "$now" && return 0
  done
  return 1
}
full_screen() { [ "$1" != "$windowed" ]; }
windowed_again() { [ "$1" = "$windowed" ]; }
# As a hand often does it: the Alt let go before the Return.
alt_enter() { xdotool keydown alt keydown Return keyup alt keyup Return; }
xdotool key F11
wait_until 10 window_sized full_screen || fail "F11 did not switch to full screen"
focus_game
alt_enter
wait_until 10 window_sized windowed_again || fail "Alt+Enter in full screen did not give the window back"
focus_game

xdotool key F1
playing() { shot_frame "$work/start.png" && ! banner_in "$work/start.png"; }
wait_until 5 playing || fail "F1 did not start a game"

# Without a key the penguin stays where it is and so does the score.
sleep 1
shot_frame "$work/idle.png"
crop "$work/start.png" "$ScoreBox" "$work/score-start.png"
crop "$work/idle.png" "$ScoreBox" "$work/score-idle.png"
same_picture "$work/score-start.png" "$work/score-idle.png" || fail "the score changed with no key held"

xdotool keydown Left
sleep 1.2
xdotool keyup Left keydown Up
sleep 0.6
xdotool keyup Up
shot_frame "$work/moved.png"
crop "$work/moved.png" "$ScoreBox" "$work/score-moved.png"
changed=$(pixels_differing "$work/score-idle.png" "$work/score-moved.png")
[ "$changed" -gt 10 ] || fail "the score did not change while the penguin was steered ($changed pixels)"
# The penguin left its place: the part of the maze where it stood has changed.
start_place=30x30+165+170
crop "$work/idle.png" "$start_place" "$work/place-idle.png"
crop "$work/moved.png" "$start_place" "$work/place-moved.png"
! same_picture "$work/place-idle.png" "$work/place-moved.png" || fail "the penguin did not move"
echo "the score display changed in $changed pixels"
