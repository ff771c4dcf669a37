#!/usr/bin/env bash
# The Information dialog under a window manager: its frame offers no maximising,
# and its close box, clicked or asked for by the window manager, acts as OK.
source "$(dirname "$0")/session.sh"
game=$1

start_display
start_window_manager
start_game "$game"
focus_game
choose_item_at_scale 1 2
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Information$' | head -n1) || fail "no dialog"
sleep 0.5
actions=$(xprop -id "$dialog" _NET_WM_ALLOWED_ACTIONS)
[[ $actions == *_NET_WM_ACTION_CLOSE* ]] || fail "the dialog cannot be closed: $actions"
[[ $actions != *MAXIMIZE* ]] || fail "the dialog can be maximised: $actions"
wmctrl -c Information
closed() { ! xdotool search --onlyvisible --name '^Information$' >/dev/null; }
wait_until 5 closed || fail "closing the dialog did nothing"
kill -0 "$game_pid" || fail "the game ended with the dialog"
echo "the Information dialog closes as OK and cannot be maximised"
