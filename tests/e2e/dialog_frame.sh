#!/usr/bin/env bash
# The Information dialog under a window manager: its frame offers no maximising;
# minimised all the same (the dialog or the game window under it), both are
# shown again at once, the dialog on top with the keyboard, and Enter still
# takes its OK; its close box, clicked or asked for by the window manager, acts
# as OK; the game, started before, goes on after it.
source "$(dirname "$0")/session.sh"
game=$1

start_display
start_window_manager
start_game "$game"
focus_game
xdotool key F1
sleep 0.3
open_rules
actions=$(xprop -id "$dialog" _NET_WM_ALLOWED_ACTIONS)
[[ $actions == *_NET_WM_ACTION_CLOSE* ]] || fail "the dialog cannot be closed: $actions"
[[ $actions != *MAXIMIZE* ]] || fail "the dialog can be maximised: $actions"

# The dialog's inside as the screen shows it.
shot_dialog() {
  local x y width height
  eval "$(xwininfo -id "$dialog" | sed -n 's/^ *Absolute upper-left X: *\([0-9]*\)/x=\1/p
    s/^ *Absolute upper-left Y: *\([0-9]*\)/y=\1/p; s/^ *Width: *\([0-9]*\)/width=\1/p
    s/^ *Height: *\([0-9]*\)/height=\1/p')"
  import -window root -crop "${width}x${height}+${x}+${y}" +repage "$1"
}
shown() { xwininfo -id "$1" | grep -q 'Map State: IsViewable' && xprop -id "$1" WM_STATE | grep -q 'state: Normal'; }
state_of() { echo "$(xwininfo -id "$1" | grep 'Map State') $(xprop -id "$1" WM_STATE | grep 'state:')"; }
both_shown() { shown "$dialog" && shown "$game_window"; }
dialog_focused() { [ "$(xdotool getwindowfocus)" = "$dialog" ]; }

# Under wine the Windows program is never told that its dialog was minimised
# (wine keeps a window without a minimise box, and the disabled game window
# under a dialog, as they were, and the program hears only that it lost the
# keyboard, as when the player turns to another program): that part is the
# desktop program's alone.
minimised_windows=(dialog game_window)
[ -z "${FROSTO_E2E_WINE_PREFIX:-}" ] || minimised_windows=()
shot_dialog "$work/dialog.png"
for minimised in "${minimised_windows[@]}"; do
  xdotool windowminimize "${!minimised}"
  sleep 1
  wait_until 5 both_shown || fail "minimising the $minimised hid the game: dialog $(state_of "$dialog"), game $(state_of "$game_window")"
  wait_until 5 dialog_focused || fail "the dialog came back without the keyboard after minimising the $minimised"
  sleep 0.3
  shot_dialog "$work/again.png"
  same_picture "$work/dialog.png" "$work/again.png" ||
    fail "the dialog looks otherwise after minimising the $minimised: $(pixels_differing "$work/dialog.png" "$work/again.png") pixels"
done
xdotool windowfocus --sync "$dialog"
xdotool key Return
wait_until 5 information_gone || fail "Enter did not take OK after minimising"

focus_game
open_rules
wmctrl -c Information
wait_until 5 information_gone || fail "closing the dialog did nothing"
kill -0 "$game_pid" || fail "the game ended with the dialog"

# The game goes on: the penguin walks.
focus_game
shot_frame "$work/standing.png"
moving() {
  shot_frame "$work/later.png"
  ! same_picture "$work/standing.png" "$work/later.png"
}
xdotool keydown Left
wait_until 5 moving || fail "the game did not go on after the dialog"
xdotool keyup Left
echo "the Information dialog cannot be hidden by minimising, closes as OK and cannot be maximised"
