#!/usr/bin/env bash
# The game GAME on a screen of its own shows exactly the opening picture
# REFERENCE, and ends with 0 from "Spel → Avsluta". With SCREENSHOT given, the
# game's window as it showed the opening picture is kept there.
source "$(dirname "$0")/session.sh"
game=$1
reference=$2
screenshot=${3:-}

start_display
start_game "$game"
shows_opening() { shot_frame "$work/frame.png" && same_picture "$work/frame.png" "$reference"; }
wait_until 10 shows_opening ||
  fail "the screen differs from the opening picture in $(pixels_differing "$work/frame.png" "$reference") pixels"
[ -z "$screenshot" ] || import -window "$game_window" "$screenshot"
choose_menu "$MenuSpel" "$ThirdItem"
expect_exit 0
