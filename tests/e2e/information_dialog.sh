#!/usr/bin/env bash
# "Spel" > "Spelregler" opens the rules in a dialog titled "Information" over the
# game, its text black on white; Escape leaves it open, Enter closes it.
# "Spel" > "Avsluta (Alt-F4)" then ends the game with status 0.
source "$(dirname "$0")/session.sh"
game=$1

start_display
start_game "$game"
open_rules
import -window "$dialog" "$work/information.png"
# The page: black characters on white, a light grey margin around it.
white=$(count_exactly "$work/information.png" white)
grey=$(count_exactly "$work/information.png" 'rgb(192,192,192)')
[ "$white" -gt 20000 ] && [ "$grey" -gt 1500 ] || fail "the rules are not on paper: $white white, $grey grey pixels"
xdotool windowfocus --sync "$dialog"

xdotool key Escape
sleep 0.5
xdotool search --onlyvisible --name '^Information$' >/dev/null || fail "Escape closed the dialog"

xdotool key Return
wait_until 5 information_gone || fail "Enter did not close the dialog"
kill -0 "$game_pid" || fail "the game ended with the dialog"
choose_item 1 3
expect_exit 0
echo "the rules opened and closed, and Avsluta ended the game with 0"
