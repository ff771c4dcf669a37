#!/usr/bin/env bash
# "Koppla upp" > "Surfa till Vimmlasajten" hands "http://" + the service host + "/"
# to xdg-open as its one argument, without a shell, and the game goes on: no
# child is left waiting. "Spel" > "Avsluta (Alt-F4)" then ends it with 0.
source "$(dirname "$0")/session.sh"
game=$1

export FROSTO_SERVICE_HOST=vimmla.e2e.test:8080
start_display
start_game "$game"
choose_item 3 3
wait_until 5 test -s "$work/opened.txt" || fail "xdg-open was not started: $(cat "$work/game.log")"
sleep 0.3
expected=$'1\nhttp://vimmla.e2e.test:8080/'
[ "$(cat "$work/opened.txt")" = "$expected" ] || fail "xdg-open was given: $(cat "$work/opened.txt")"
kill -0 "$game_pid" || fail "the game ended"
zombies=$(pgrep -c -r Z -P "$game_pid" || true)
[ "$zombies" -eq 0 ] || fail "$zombies children left unreaped"

choose_item 1 3
expect_exit 0
echo "the web page was handed over and the game ended with 0"
