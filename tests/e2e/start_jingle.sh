#!/usr/bin/env bash
# The start jingle (about 1.25 s) reaches the sound device when F1 starts a game,
# and nothing is heard before; when no sound plays the device is closed, so it
# does not stream silence. SDL's disk driver writes what the device plays (signed
# 16-bit mono samples at 22050 Hz, the format the game asks for) into a file it
# starts afresh each time the device is opened.
source "$(dirname "$0")/session.sh"
game=$1

start_display
start_game "$game"
focus_game
wait_until 10 test -s "$work/audio.raw" || fail "the sound device was never opened: $(cat "$work/game.log")"

size() { stat -c %s "$work/audio.raw"; }
# True when the file has not grown for half a second: the device is closed.
closed() {
  local before
  before=$(size)
  sleep 0.5
  [ "$(size)" = "$before" ]
}
wait_until 10 closed || fail "the sound device streams on while nothing plays"

raw() { sox -t raw -r 22050 -e signed -b 16 -c 1 "$@"; }
loudest=$(raw "$work/audio.raw" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')
[ "$loudest" = "0.000000" ] || fail "sound before the game started (amplitude $loudest)"

xdotool key F1
# The jingle and the second of silence after it, then the device closes again.
wait_until 10 sh -c "[ \$(stat -c %s '$work/audio.raw') -gt $((2 * 22050 * 2)) ]" ||
  fail "the jingle did not reach the sound device"
wait_until 10 closed || fail "the sound device stays open after the jingle"
raw "$work/audio.raw" "$work/jingle.wav" silence 1 0.005 0.5% reverse silence 1 0.005 0.5% reverse
length=$(soxi -D "$work/jingle.wav")
awk -v l="$length" 'BEGIN { exit !(l > 1.1 && l < 1.5) }' || fail "the sound after F1 lasts $length s"
echo "start jingle heard for $length s; the device closes when it is over"
