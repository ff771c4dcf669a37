#!/usr/bin/env bash
# `frosto --replay FILE` plays the recorded game in the window at the game's pace
# and ends on the very picture the replay recorded, where it stays until the
# window is closed; F1 meanwhile starts no game of the player's own.
source "$(dirname "$0")/session.sh"
game=$1
watched_replay=$2

seconds=$("$watched_replay" "$work/game.frrp" "$work/last.png") ||
  fail "the replay and its last picture could not be made"
start_display
# The Windows program is given the file's Windows name (wine's first program here
# starts its desktop, which must find the display).
replay_file=$work/game.frrp
if [ -n "${FROSTO_E2E_WINE_PREFIX:-}" ]; then replay_file=$(winepath -w "$replay_file" 2>/dev/null); fi
start_game "$game" --replay "$replay_file"

shot_frame "$work/early.png"
! same_picture "$work/early.png" "$work/last.png" || fail "the window showed the replay's last picture at once"
focus_game
xdotool key F1

shows_the_end() { shot_frame "$work/frame.png" && same_picture "$work/frame.png" "$work/last.png"; }
wait_until $((seconds + 60)) shows_the_end ||
  fail "after the replay's $seconds s the screen differs from its last picture in" \
    "$(pixels_differing "$work/frame.png" "$work/last.png") pixels"
# The last picture stays, the game goes on running, and it closes as ever.
sleep 2
shot_frame "$work/after.png"
same_picture "$work/after.png" "$work/last.png" || fail "the last picture did not stay on the screen"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended by itself: $(cat "$work/game.log")"
choose_item 1 3
expect_exit 0
echo "the replay of $seconds s ended on its recorded picture"
