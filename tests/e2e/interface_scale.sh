#!/usr/bin/env bash
# The menu bar, its drop-downs and the dialogs grow with the picture: after the
# window is resized to scale 1 and to scale 3, and in full screen on 1920 x 1080,
# the bar is its height at scale 1 times the scale with its text in proportion,
# a drop-down's items keep their room from its edges, and the Information dialog
# is laid out at that scale: its fields' frames, buttons' bevels, group lines
# and focus mark grow with it too, and on the desktop the drop-downs' frame and
# the rules text's scroll bar.
source "$(dirname "$0")/session.sh"
game=$1

start_display 1920x1080
start_window_manager
start_game "$game"
focus_game

# Rows from the top of the window down to the first that is not the bar's colour.
bar_height() {
  import -window "$game_window" "$work/window.png"
  convert "$work/window.png" -crop 1x400+2+0 +repage -format '%[fx:h]\n' txt:- |
    awk 'NR == 2 { first = $3 } NR > 1 && $3 != first && !rows { rows = NR - 2 } END { print rows }'
}

# The bounding box (WxH+X+Y) of the dark text in a picture, its frame shaved off first.
text_box() {
  convert "$1" -shave 3x3 -colorspace gray -threshold 20% -negate -format '%@' info:
}

expect_interface_at() {
  local scale=$1 what=$2 height box text_height
  height=$(bar_height)
  [ "$height" -eq $((menu_bar_unit * scale)) ] ||
    fail "$what: the menu bar is $height pixels high, not $((menu_bar_unit * scale))"
  convert "$work/window.png" -crop "600x${height}+0+0" +repage "$work/bar.png"
  box=$(text_box "$work/bar.png")
  text_height=$(sed -E 's/^[0-9]+x([0-9]+).*/\1/' <<<"$box")
  [ "$text_height" -ge $((8 * scale)) ] && [ "$text_height" -le $((14 * scale)) ] ||
    fail "$what: the menu's text is $text_height pixels high at scale $scale"
}

# The grey levels (0 black to 255 white) along row $2, or with -c column $2, of picture $1, one a line.
levels() {
  local picture=$1 crop
  if [ "$2" = -c ]; then
    crop="1x$(identify -format %h "$picture")+$3+0"
  else
    crop="$(identify -format %w "$picture")x1+0+$2"
  fi
  convert "$picture" -crop "$crop" +repage -colorspace gray -depth 8 gray:- | od -An -v -tu1 | tr -s ' ' '\n' | sed '/^$/d'
}

# Of the levels read in, those of level $1 at the start skipped: how many come
# next that are darker than $2 (with a negative $2: that are not of level -$2).
depth_after() {
  awk -v skip="$1" -v below="$2" '
    !started && $1 == skip { next }
    { started = 1 }
    (below >= 0 && $1 < below) || (below < 0 && $1 != -below) { depth++; next }
    { exit }
    END { print depth + 0 }'
}

# The desktop's drop-down frame and chosen title at scale $1 (the Windows
# program's are the system's), where FLTK draws a frame two pixels deep and the
# title one pixel inside the bar at every scale: through the middle of the
# drop-down the light rings above and left, the dark ones below and right, are
# 2 x scale pixels deep, and the bar's grey stands `scale` rows above the title.
expect_drop_down_frame_at() {
  local scale=$1 what=$2 width height side depth left top above
  read -r width height < <(identify -format '%w %h\n' "$work/popup.png")
  for side in top left bottom right; do
    case $side in
      top) depth=$(levels "$work/popup.png" -c $((width / 2)) | awk '{ print 255 - $1 }' | depth_after -1 63) ;;
      left) depth=$(levels "$work/popup.png" $((height / 2)) | awk '{ print 255 - $1 }' | depth_after -1 63) ;;
      bottom) depth=$(levels "$work/popup.png" -c $((width / 2)) | tac | depth_after -1 192) ;;
      right) depth=$(levels "$work/popup.png" $((height / 2)) | tac | depth_after -1 192) ;;
    esac
    [ "$depth" -ge $((2 * scale)) ] || fail "$what: the drop-down's frame is $depth pixels deep at its $side"
  done
  read -r left top < <(xwininfo -id "$game_window" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { print x, $NF }')
  crop "$work/screen.png" "1x$((menu_bar_unit * scale))+$((left + 12 * scale))+$top" "$work/title.png"
  above=$(levels "$work/title.png" -c 0 | awk '$1 == 192 { run++; next } { exit } END { print run + 0 }')
  [ "$above" -ge "$scale" ] || fail "$what: the chosen title is $above pixels from the bar's top at scale $scale"
}

# The drop-down of "Spel": the newest unnamed window on the screen's top level.
expect_drop_down_at() {
  local scale=$1 what=$2 popup size box
  xdotool mousemove --window "$game_window" $((22 * scale)) $((10 * scale)) click 1
  sleep 0.5
  popup=$(xwininfo -root -children |
    awk '/\(has no name\):/ && !found && match($0, / [0-9]+x[0-9]+\+/) {
           split(substr($0, RSTART + 1, RLENGTH - 2), s, "x"); if (s[2] + 0 > 60) found = $1 } END { print found }')
  [ -n "$popup" ] || fail "$what: no drop-down opened"
  import -window "$popup" "$work/popup.png"
  [ -n "${FROSTO_E2E_WINE_PREFIX:-}" ] || import -window root "$work/screen.png"
  size=$(identify -format '%wx%h' "$work/popup.png")
  box=$(text_box "$work/popup.png")
  xdotool key Escape
  [ -n "${FROSTO_E2E_WINE_PREFIX:-}" ] || expect_drop_down_frame_at "$scale" "$what"
  # Windows leaves the bar's title chosen after the drop-down closes: a second Escape lets go of it.
  [ -z "${FROSTO_E2E_WINE_PREFIX:-}" ] || xdotool key Escape
  read -r width height < <(tr 'x' ' ' <<<"$size")
  read -r text_width text_height left top < <(sed -E 's/[x+]/ /g' <<<"$box")
  local right=$((width - 6 - left - text_width)) bottom=$((height - 6 - top - text_height))
  for gap in "$left" "$right" "$top" "$bottom"; do
    [ "$gap" -ge $((2 * scale)) ] || fail "$what: the items come within $gap pixels of the drop-down's edge ($box in $size)"
  done
}

# The Information dialog at the window's scale: on Linux 277 x 153 dialog units
# at 1.5 x 1.625 pixels each, times the scale; the Windows program's dialog units
# are wine's, so there it is its size at scale 1 ($dialog_at_1) times the scale.
expect_information_at() {
  local scale=$1 what=$2 geometry expected width height
  open_rules choose_item_at_scale
  geometry=$(xdotool getwindowgeometry "$dialog" | sed -n 's/.*Geometry: //p')
  import -window "$dialog" "$work/dialog.png"
  xdotool key Return
  if [ -n "${FROSTO_E2E_WINE_PREFIX:-}" ]; then
    [ "$scale" -eq 1 ] && dialog_at_1=$geometry
    read -r width height < <(tr 'x' ' ' <<<"$dialog_at_1")
    expected="$((width * scale))x$((height * scale))"
  else
    expected="$((277 * 3 * scale / 2))x$((153 * 13 * scale / 8))"
  fi
  [ "$geometry" = "$expected" ] || fail "$what: the Information dialog is $geometry at scale $scale, not $expected"
  wait_until 5 information_gone
}

# The rules stand on one white page: among the lines of text (the dialog's top
# left, its button and scroll bar left out) there is no grey, where white boxes
# behind each line would leave the empty lines between paragraphs grey.
expect_one_page() {
  local what=$1 size box grey black width height
  size=$(identify -format '%[fx:int(w*0.88)]x%[fx:int(h*0.85)]' "$work/dialog.png")
  crop "$work/dialog.png" "${size}+0+0" "$work/text-part.png"
  box=$(convert "$work/text-part.png" -fill white +opaque black -negate -format '%@' info:)
  crop "$work/text-part.png" "$box" "$work/lines.png"
  read -r width height < <(sed -E 's/^([0-9]+)x([0-9]+).*/\1 \2/' <<<"$box")
  [ "$height" -gt 200 ] || fail "$what: the text takes only $box of the dialog"
  grey=$(count_exactly "$work/lines.png" 'rgb(192,192,192)')
  black=$(count_exactly "$work/lines.png" black)
  [ "$grey" -lt $((width * height / 100)) ] || fail "$what: $grey grey pixels among the lines ($box)"
  [ "$black" -gt 2000 ] || fail "$what: only $black black pixels of text"
}

expect_interface_at 2 "opened on 1920 x 1080"

xdotool windowsize --sync "$game_window" "$FrameWidth" $((FrameHeight + menu_bar_unit))
sleep 0.5
expect_interface_at 1 "resized to scale 1"
expect_information_at 1 "resized to scale 1"

focus_game
xdotool windowsize --sync "$game_window" $((FrameWidth * 3)) $(((FrameHeight + menu_bar_unit) * 3))
sleep 0.5
expect_interface_at 3 "resized to scale 3"
expect_drop_down_at 3 "resized to scale 3"
expect_information_at 3 "resized to scale 3"
[ -z "${FROSTO_E2E_WINE_PREFIX:-}" ] || expect_one_page "at scale 3"

# The login dialog's fields at scale 3: their sunken frame and the text cursor
# in the focused one grow with the scale, where FLTK and the system draw both a
# pixel or two thick.
expect_fields_at() {
  local scale=$1 login column frame_rows first_white row cursor=0 shot
  focus_game
  choose_item_at_scale 3 1
  login=$(timeout 10 xdotool search --sync --onlyvisible --name '^Registrera din po' | head -n1) ||
    fail "no login dialog"
  sleep 0.5
  import -window "$login" "$work/login.png"
  # Down a column right of the first group's caption: the rows of the first
  # field's upper frame, between the dialog's face above it (its colour at the
  # top) and its white inside (the first white more than 4 x scale rows high;
  # a group's line may have a white ring).
  column=$(identify -format '%[fx:int(w*0.85)]' "$work/login.png")
  read -r frame_rows first_white < <(convert "$work/login.png" -crop "1x400+${column}+0" +repage txt:- |
    awk -v inside=$((4 * scale)) 'NR > 1 { match($0, /#[0-9A-F]+/); colour[NR - 2] = substr($0, RSTART, RLENGTH) }
      END {
        for (y = 0; y < NR - 1; y++) {
          if (colour[y] != "#FFFFFF") { white = 0; run = (colour[y] == colour[0]) ? 0 : run + 1; continue }
          if (!white) { top = y; frame = run }
          if (++white > inside) { print frame, top; exit }
        }
      }')
  [ "${frame_rows:-0}" -ge $((2 * scale)) ] ||
    fail "the field's frame is ${frame_rows:-no} rows deep at scale $scale"
  # Across the middle of the field from its left: the frame, a little white,
  # then the cursor, black; the Windows program's blinks, so a few looks.
  row=$((first_white + 10 * scale))
  for shot in 1 2 3 4 5 6 7 8; do
    [ "$shot" -eq 1 ] || { sleep 0.2; import -window "$login" "$work/login.png"; }
    cursor=$(convert "$work/login.png" -crop "200x1+0+${row}" +repage txt:- |
      awk 'NR > 1 && !done { dark = ($0 ~ /#000000/) }
           NR > 1 && !done && $0 ~ /#FFFFFF/ { seen_white = 1 }
           NR > 1 && !done && seen_white && dark { width++ }
           NR > 1 && !done && seen_white && !dark && width { done = 1 }
           END { print width + 0 }')
    [ "$cursor" -lt "$scale" ] || break
  done
  xdotool key Escape
  [ "${cursor:-0}" -ge "$scale" ] || fail "the text cursor is ${cursor:-no} pixels wide at scale $scale"
  wait_until 5 sh -c "! xdotool search --onlyvisible --name '^Registrera din po' >/dev/null"
}
expect_fields_at 3

# The other frame parts of the dialogs at scale 3: the buttons' raised bevel
# and the group boxes' etched line grow with the scale, and on the desktop the
# rules text's scroll bar too (the Windows program's is the system's), where
# FLTK and the system draw the bevels and the line two pixels deep and FLTK the
# scroll bar 16 wide.
expect_frames_at() {
  local scale=$1 width face bevel line row right page bar_left bar_right bar_depth
  # Up from the bottom through "Avbryt", the middle one of the three buttons:
  # the dialog's face (its colour at the bottom), then the bevel's dark shadow
  # below the button.
  width=$(identify -format %w "$work/login.png")
  levels "$work/login.png" -c $((width / 2)) >"$work/column.txt"
  face=$(tail -n 1 "$work/column.txt")
  bevel=$(tac "$work/column.txt" | depth_after "$face" "$face")
  [ "$bevel" -ge $((2 * scale)) ] || fail "the buttons' bevel is $bevel pixels deep at scale $scale"
  # Down from the top right of the first group's caption: its etched line.
  levels "$work/login.png" -c $((width * 85 / 100)) >"$work/column.txt"
  face=$(head -n 1 "$work/column.txt")
  line=$(depth_after "$face" -"$face" <"$work/column.txt")
  [ "$line" -ge $((2 * scale)) ] || fail "the group box's line is $line pixels thick at scale $scale"
  [ -z "${FROSTO_E2E_WINE_PREFIX:-}" ] || return 0
  # Across the middle of the rules: the white page, the field's grey margin,
  # the scroll bar, the field's light frame (the only white is the page's).
  row=$(identify -format '%[fx:int(h/2)]' "$work/dialog.png")
  levels "$work/dialog.png" "$row" >"$work/row.txt"
  page=$(awk '$1 == 255 { last = NR } END { print last + 0 }' "$work/row.txt")
  bar_left=$(tail -n +$((page + 1)) "$work/row.txt" | awk '$1 != 192 { print NR + '"$page"'; exit }')
  right=$(wc -l <"$work/row.txt")
  bar_right=$((right - $(tac "$work/row.txt" | awk '$1 != 192 && $1 != 245 && $1 != 170 { print NR - 1; exit }')))
  [ $((bar_right - bar_left + 1)) -ge $((15 * scale)) ] ||
    fail "the scroll bar is $((bar_right - bar_left + 1)) pixels wide at scale $scale (columns $bar_left to $bar_right)"
  # Up from the bottom through the scroll bar's middle: the field's light frame,
  # then the shadow of the bar's down arrow.
  bar_depth=$(levels "$work/dialog.png" -c $(((bar_left + bar_right) / 2 - 1)) | tac |
    awk '$1 == 192 || $1 == 245 || $1 == 170 { if (!seen) next } { seen = 1 } $1 <= 138 { depth++; next } { exit } END { print depth + 0 }')
  [ "$bar_depth" -ge $((2 * scale)) ] || fail "the scroll bar's arrow is raised $bar_depth pixels at scale $scale"
}

# The focused button's dotted mark grows too: Tab moves the focus from the rules
# to OK, and what changes, bottom part of the Information dialog, is the mark;
# its corner dot is as many pixels high as the scale, where FLTK's and the
# system's are one.
expect_focus_mark_at() {
  local scale=$1 size box dot
  focus_game
  open_rules choose_item_at_scale
  import -window "$dialog" "$work/unfocused.png"
  xdotool key Tab
  sleep 0.5
  import -window "$dialog" "$work/focused.png"
  xdotool key Return
  size=$(identify -format '%wx%[fx:int(h*0.15)]+0+%[fx:h-int(h*0.15)]' "$work/focused.png")
  convert "$work/focused.png" "$work/unfocused.png" -crop "$size" +repage -compose difference -composite \
    -threshold 0 "$work/mark.png"
  box=$(convert "$work/mark.png" -format '%@' info:)
  [ "${box%%x*}" -gt 1 ] || fail "Tab showed no focus mark on OK"
  crop "$work/mark.png" "$box" "$work/mark-box.png"
  dot=$(levels "$work/mark-box.png" -c 0 | awk '$1 == 255 { run++; next } { exit } END { print run + 0 }')
  [ "$dot" -ge "$scale" ] || fail "the focus mark's dots are $dot pixels high at scale $scale ($box)"
  wait_until 5 information_gone
}
expect_frames_at 3
expect_focus_mark_at 3

focus_game
xdotool key F11
sleep 1
expect_interface_at 3 "in full screen"
expect_drop_down_at 3 "in full screen"
echo "the menu bar, its drop-downs and the dialogs follow the picture's scale"
