#!/usr/bin/env bash
# "Spel" > "Spelregler" opens the rules in a dialog titled "Information" over the
# game; Escape leaves it open, Enter closes it.
source "$(dirname "$0")/session.sh"
game=$1

start_display
start_game "$game"
choose_menu "$MenuSpel" "$SecondItem"
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Information$' | head -n1) ||
  fail "no Information window"
xdotool windowfocus --sync "$dialog"
import -window root "$work/information.png"

xdotool key Escape
sleep 0.5
xdotool search --onlyvisible --name '^Information$' >/dev/null || fail "Escape closed the dialog"

xdotool key Return
gone() { ! xdotool search --onlyvisible --name '^Information$' >/dev/null; }
wait_until 5 gone || fail "Enter did not close the dialog"
kill -0 "$game_pid" || fail "the game ended with the dialog"
echo "the rules opened and closed"
