#!/usr/bin/env bash
# The start jingle (about 1.25 s) reaches the sound device when F1 starts a game,
# and nothing is heard before. SDL's disk driver writes what the device plays:
# signed 16-bit mono samples at 22050 Hz, the format the game asks for.
source "$(dirname "$0")/session.sh"
game=$1

start_display
start_game "$game"
focus_game
wait_until 10 test -s "$work/audio.raw" || fail "the sound device was never opened: $(cat "$work/game.log")"
sleep 0.5

raw() { sox -t raw -r 22050 -e signed -b 16 -c 1 "$@"; }
before=$(stat -c %s "$work/audio.raw")
head -c "$before" "$work/audio.raw" >"$work/before.raw"
loudest=$(raw "$work/before.raw" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')
[ "$loudest" = "0.000000" ] || fail "sound before the game started (amplitude $loudest)"

xdotool key F1
# The jingle plus a margin, written out at the device's pace.
wait_until 10 sh -c "[ \$(stat -c %s '$work/audio.raw') -gt $((before + 2 * 22050 * 2)) ]" ||
  fail "the sound device stopped writing"
tail -c +"$((before + 1))" "$work/audio.raw" >"$work/after.raw"
raw "$work/after.raw" "$work/jingle.wav" silence 1 0.005 0.5% reverse silence 1 0.005 0.5% reverse
length=$(soxi -D "$work/jingle.wav")
awk -v l="$length" 'BEGIN { exit !(l > 1.1 && l < 1.5) }' || fail "the sound after F1 lasts $length s"
echo "start jingle heard for $length s"
