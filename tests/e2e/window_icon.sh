#!/usr/bin/env bash
# The game window carries its icon for taskbars and Alt+Tab (_NET_WM_ICON): the
# penguin at 16 and 32 pixels at least, 24 and 48 too on the desktop, where the
# program gives every size of its icon file up to 48.
source "$(dirname "$0")/session.sh"
game=$1

start_display
start_game "$game"
sizes=()
read_icon() {
  mapfile -t sizes < <(xprop -id "$game_window" _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]*\) x \([0-9]*\)):.*/\1x\2/p')
  [ ${#sizes[@]} -gt 0 ]
}
wait_until 10 read_icon || fail "the window has no _NET_WM_ICON"
wanted=(16x16 32x32)
[ -n "${FROSTO_E2E_WINE_PREFIX:-}" ] || wanted+=(24x24 48x48)
for size in "${wanted[@]}"; do
  [[ " ${sizes[*]} " == *" $size "* ]] || fail "no $size icon among: ${sizes[*]}"
done
# Not an empty square: xprop draws the first icon in characters, and the penguin shows.
drawn=$(xprop -id "$game_window" _NET_WM_ICON | sed -n '2,17p' | tr -d ' \t\n' | wc -c)
[ "$drawn" -gt 20 ] || fail "the 16-pixel icon is blank"
echo "the window's icon holds ${sizes[*]}"
