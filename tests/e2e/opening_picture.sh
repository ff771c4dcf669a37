#!/usr/bin/env bash
# The opening picture on the screen: the finished game (maze, dots, three lives,
# "GAME OVER") pixel for pixel as the game draws it, in a window of the right
# size, at scale 1 on a screen too small for more, under a lettered menu bar.
source "$(dirname "$0")/session.sh"
game=$1
opening_frame=$2

"$opening_frame" "$work/reference.png" || fail "the game's own opening picture could not be made"
start_display
start_game "$game"

geometry=$(xdotool getwindowgeometry "$game_window" | sed -n 's/.*Geometry: //p')
height=$((FrameHeight + menu_bar_height))
[ "$geometry" = "${FrameWidth}x$height" ] || fail "the window is $geometry"
# The smallest size is an X hint of the desktop program's; the Windows program
# keeps it in the system's own sizing (WM_GETMINMAXINFO), which wine does not
# pass on as a hint, and its class is the system's, not an X property.
if [ -z "${FROSTO_E2E_WINE_PREFIX:-}" ]; then
  hints=$(xprop -id "$game_window" WM_NORMAL_HINTS)
  grep -q "minimum size: 421 by $height" <<<"$hints" || fail "the window can be made smaller than its picture: $hints"
  xprop -id "$game_window" WM_CLASS | grep -q '"Frosto"' || fail "window class: $(xprop -id "$game_window" WM_CLASS)"
fi

shows_opening() { shot_frame "$work/frame.png" && same_picture "$work/frame.png" "$work/reference.png"; }
wait_until 20 shows_opening ||
  fail "the screen differs from the opening picture in $(pixels_differing "$work/frame.png" "$work/reference.png") pixels"

# The menu bar's captions are drawn after the first picture went out; they must
# still come, dark text on the bar.
bar_lettered() {
  import -window "$game_window" -crop "${FrameWidth}x${menu_bar_height}+0+0" +repage "$work/bar.png"
  dark=$(convert "$work/bar.png" -colorspace gray -threshold 30% -negate -format '%[fx:round(mean*w*h)]' info:)
  [ "$dark" -gt 100 ]
}
wait_until 10 bar_lettered || fail "the menu bar shows no captions ($dark dark pixels)"

# What the player must see in it: orange dots and blue walls in the maze, three
# spare penguins in the lives box, the golden "GAME OVER" banner over the maze.
source "$(dirname "$0")/frame_parts.sh"
dots=$(count_colour "$work/frame.png" "$Maze" "$DotOrange")
[ "$dots" -gt 1500 ] || fail "only $dots orange dot pixels in the maze"
walls=$(count_colour "$work/frame.png" "$Maze" "$WallBlue")
[ "$walls" -gt 20000 ] || fail "only $walls blue wall pixels"
penguins=$(count_penguins "$work/frame.png")
[ "$penguins" -eq 3 ] || fail "$penguins penguins in the lives box"
banner=$(count_colour "$work/frame.png" "$Banner" "$BannerGold")
[ "$banner" -gt 100 ] || fail "no GAME OVER banner ($banner golden pixels)"
echo "opening picture shown: $dots dot pixels, $walls wall pixels, $penguins penguins, banner $banner"
