#!/usr/bin/env bash
# The menus and dialogs without the mouse: F10 and the arrows, a lone Alt,
# Alt with a title's letter and then an item's letter reach every command, Enter
# chooses, Escape leaves; the dialogs they open close by the keyboard too.
source "$(dirname "$0")/session.sh"
game=$1

start_display
start_window_manager
start_game "$game"
focus_game

keys() {
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.3
  done
}
# Waits for a window titled $1 and then for it to go with the keys after it.
dialog_comes_and_goes() {
  local title=$1
  shift
  timeout 10 xdotool search --sync --onlyvisible --name "$title" >/dev/null || fail "no window \"$title\""
  sleep 0.5
  keys "$@"
  gone() { ! xdotool search --onlyvisible --name "$title" >/dev/null; }
  wait_until 5 gone || fail "\"$title\" did not close with $*"
}

# The rules: F10, then down to the second item of "Spel", Enter; Enter is OK.
keys F10 Down Down Return
dialog_comes_and_goes '^Information$' Return
# Alt+S opens "Spel", R is "Spelregler".
keys alt+s r
dialog_comes_and_goes '^Information$' Return
# A lone Alt takes the bar; "Tävling" to the right, its first item.
keys alt Right Down Return
dialog_comes_and_goes '^Information$' Return
keys alt+t o
dialog_comes_and_goes '^Information$' Return
# "Koppla upp" > "Registrera high-score" (the game is over): Escape is Avbryt.
keys alt+k r
dialog_comes_and_goes '^Registrera din po' Escape

# Escape leaves the menus, and the keys are the game's again: F1 starts a game.
keys F10 Escape Escape
xdotool key F1
sleep 1
keys alt+k r
sleep 1
! xdotool search --onlyvisible --name '^Registrera din po' >/dev/null ||
  fail "the registration opened during a game: F1 did not start one"
keys Escape Escape
echo "every menu and dialog reached and closed by the keyboard"
