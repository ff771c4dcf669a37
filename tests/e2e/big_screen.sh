#!/usr/bin/env bash
# The game on a 3840 x 2160 screen: it opens at four times the size, every frame
# pixel a sharp 4 x 4 square; FROSTO_SCALE=1 gives the small window back; a
# window resized between two scales shows the smaller one centred on black; F11
# fills the screen with the picture at the largest whole scale on black.
source "$(dirname "$0")/session.sh"
game=$1
opening_frame=$2

"$opening_frame" "$work/reference.png" || fail "the game's own opening picture could not be made"
start_display 3840x2160

# The reference enlarged by whole pixels, as the screen must show it at $1.
enlarged() { convert "$work/reference.png" -sample "$((100 * $1))%" "$work/reference-$1.png"; }

# True when the part $1 (WxH+X+Y) of the screenshot $2 is the opening picture at scale $3.
shows_picture_at() {
  crop "$2" "$1" "$work/part.png" && same_picture "$work/part.png" "$work/reference-$3.png"
}

# Pixels of the picture $1 that are not black, leaving out the rectangle $2 ("x0,y0 x1,y1").
coloured_outside() {
  convert "$1" -fill black -draw "rectangle $2" -fill white +opaque black -format '%[fx:round(mean*w*h)]' info:
}

expect_geometry() {
  local geometry
  geometry=$(xdotool getwindowgeometry "$game_window" | sed -n 's/.*Geometry: //p')
  [ "$geometry" = "$1" ] || fail "the window is $geometry, expected $1"
}

# ---- Scale 4, chosen by the game: 4 x 293 = 1172 rows of 2160 are under two thirds.
start_game "$game"
# The menu bar above the picture, at the picture's scale: the system's height at
# scale 1 (22 pixels on the desktop) times the scale.
menu_bar=$(($(xdotool getwindowgeometry "$game_window" | sed -n 's/.*Geometry: [0-9]*x//p') - 4 * FrameHeight))
[ "$menu_bar" -eq $((4 * menu_bar_unit)) ] || fail "the menu bar is $menu_bar pixels high, not 4 x $menu_bar_unit"
bar_at() { echo $((menu_bar_unit * $1)); }
expect_geometry "1684x$((1084 + menu_bar))"
enlarged 4
picture="1684x1084+0+$menu_bar"
opens_at_4() { import -window "$game_window" "$work/window.png" && shows_picture_at "$picture" "$work/window.png" 4; }
wait_until 10 opens_at_4 ||
  fail "the window differs from the opening picture at scale 4 in $(pixels_differing "$work/part.png" "$work/reference-4.png") pixels"
# Every fourth pixel of the picture is the frame itself.
convert "$work/part.png" -sample 25% "$work/reduced.png"
same_picture "$work/reduced.png" "$work/reference.png" || fail "every fourth pixel is not the opening frame"
hints=$(xprop -id "$game_window" WM_NORMAL_HINTS)
! grep -q "maximum size" <<<"$hints" || fail "the window cannot be enlarged: $hints"
# The smallest size: an X hint of the desktop program's (see opening_picture.sh).
if [ -z "${FROSTO_E2E_WINE_PREFIX:-}" ]; then
  grep -q "minimum size: 421 by $((22 + 271))" <<<"$hints" || fail "the smallest window: $hints"
fi

# ---- Resized to 1400 x 1000: the area below the menu bar (1400 x 934 on the
# desktop) holds scale 3 (1263 x 813), centred: 68 columns and (60) rows of black before it.
menu_bar=$(bar_at 3)
below=$((1000 - menu_bar))
window_top=$(((below - 813) / 2))
enlarged 3
xdotool windowsize "$game_window" 1400 1000
resized_to_3() {
  import -window "$game_window" "$work/resized.png" &&
    shows_picture_at "1263x813+68+$((menu_bar + window_top))" "$work/resized.png" 3
}
wait_until 10 resized_to_3 || fail "the resized window does not show scale 3 centred"
below_menu="$work/below-menu.png"
crop "$work/resized.png" "1400x$below+0+$menu_bar" "$below_menu"
outside=$(coloured_outside "$below_menu" "68,$window_top 1330,$((window_top + 812))")
[ "$outside" = "0" ] || fail "$outside pixels around the resized picture are not black"

# ---- Full screen: 3840 x 2006 below the menu bar (on the desktop) holds scale 7
# (2947 x 1897), centred: 446 columns and (54) rows of black before it.
window_bar=$menu_bar
menu_bar=$(bar_at 7)
below=$((2160 - menu_bar))
top=$(((below - 1897) / 2))
enlarged 7
focus_game
xdotool key F11
full_screen_at_7() {
  import -window root "$work/screen.png" &&
    shows_picture_at "2947x1897+446+$((menu_bar + top))" "$work/screen.png" 7
}
wait_until 10 full_screen_at_7 || fail "full screen does not show the picture at scale 7 centred"
crop "$work/screen.png" "3840x$below+0+$menu_bar" "$below_menu"
outside=$(coloured_outside "$below_menu" "446,$top 3392,$((top + 1896))")
[ "$outside" = "0" ] || fail "$outside pixels around the full-screen picture are not black"
# The menu bar is still there, above the picture, with its captions.
menu_pixels=$(convert "$work/screen.png" -crop "3840x${menu_bar}+0+0" +repage -fill white +opaque black \
  -negate -format '%[fx:round(mean*w*h)]' info:)
[ "$menu_pixels" -gt $((6 * menu_bar)) ] || fail "no menu captions in full screen ($menu_pixels dark pixels)"
# F11 again: back to the window as it was.
menu_bar=$window_bar
xdotool key F11
back_in_window() {
  game_window=$(xdotool search --onlyvisible --name '^Frosto$' | head -n1) && [ -n "$game_window" ] &&
    import -window "$game_window" "$work/resized.png" &&
    shows_picture_at "1263x813+68+$((menu_bar + window_top))" "$work/resized.png" 3
}
wait_until 10 back_in_window || fail "F11 in full screen does not give the window back"
expect_geometry 1400x1000
stop "$game_pid" || true
game_pid=""

# ---- FROSTO_SCALE=1: the window of old, 421 x 271 below a menu bar of the system's height.
bar_at_1=$(bar_at 1)
export FROSTO_SCALE=1
start_game "$game"
expect_geometry "421x$((FrameHeight + bar_at_1))"
opens_at_1() { shot_frame "$work/frame.png" && same_picture "$work/frame.png" "$work/reference.png"; }
wait_until 10 opens_at_1 || fail "FROSTO_SCALE=1 does not show the opening picture at scale 1"
echo "scale 4 on 3840 x 2160, 3 when resized, 7 in full screen, 1 when asked for"
