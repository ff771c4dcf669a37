#!/usr/bin/env bash
# Without a sound device the game plays on in silence and says so in one line of
# its own: none of the audio library's complaints reach standard error. ALSA is
# pointed at a card that no machine has, so the test means the same everywhere.
source "$(dirname "$0")/session.sh"
game=$1

start_display
export AUDIODEV=hw:99
audio_driver=alsa start_game "$game"
focus_game
xdotool key F1  # the start jingle asks for the device once more
sleep 2
kill -0 "$game_pid" || fail "the game ended: $(cat "$work/game.log")"

lines=$(grep -c '' "$work/game.log" || true)
said=$(grep -c '^no sound: ' "$work/game.log" || true)
[ "$said" -eq 1 ] || fail "$said \"no sound\" lines: $(cat "$work/game.log")"
[ "$lines" -eq 1 ] || fail "standard error holds more than the one line: $(cat "$work/game.log")"
echo "one line without a sound device: $(cat "$work/game.log")"
