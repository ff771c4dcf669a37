#!/usr/bin/env bash
# The rules in the Information dialog stand on one white page inside a light
# grey margin (no white box per line), and the player can select and copy
# them: a drag selects, the middle-button selection holds it, Ctrl+C copies
# it, Ctrl+A and Ctrl+C put the whole text on the clipboard.
source "$(dirname "$0")/session.sh"
game=$1

start_display
start_game "$game"
open_rules
import -window "$dialog" "$work/page.png"
# The page is the box around every white pixel where the text stands, left of
# the scroll bar and above the button (the Windows program's have white bevels).
# A box per line would leave the empty lines and the ends of short lines grey
# inside it: thousands of pixels, where the page has only the odd smoothed edge
# of a letter that grey.
text_part=$(identify -format '%[fx:int(w*0.88)]x%[fx:int(h*0.85)]+0+0' "$work/page.png")
read -r width height left top < <(convert "$work/page.png" -crop "$text_part" +repage -fill black +opaque white \
  -format '%@\n' info: | tr 'x+' '  ')
[ "$width" -gt 200 ] && [ "$height" -gt 100 ] || fail "no page: the white is $width x $height"
crop "$work/page.png" "${width}x${height}+${left}+${top}" "$work/page-only.png"
grey_on_page=$(count_exactly "$work/page-only.png" 'rgb(192,192,192)')
[ "$grey_on_page" -lt $((width * height / 100)) ] || fail "the page has $grey_on_page grey pixels between its lines"
black_on_page=$(count_exactly "$work/page-only.png" black)
[ "$black_on_page" -gt 500 ] || fail "the page has no black text ($black_on_page pixels)"
margin=$(convert "$work/page.png" -format "%[pixel:p{$((left - 2)),$((top + height / 2))}]" info:)
[ "$margin" = "srgb(192,192,192)" ] || [ "$margin" = "gray(192)" ] || fail "the margin left of the page is $margin"

# A drag over the first lines selects their beginning: the heading first.
read -r dialog_x dialog_y < <(xdotool getwindowgeometry --shell "$dialog" | awk -F= '/^X=|^Y=/ { printf "%s ", $2 } END { print "" }')
xdotool mousemove $((dialog_x + left + 1)) $((dialog_y + top + 2)) mousedown 1
xdotool mousemove $((dialog_x + left + width / 2)) $((dialog_y + top + height / 3)) sleep 0.2 mouseup 1
sleep 0.3
import -window "$dialog" "$work/selected.png"
# The middle-button selection holds what the drag selected. Windows has no such
# selection, and wine makes none of an edit field's: only a copy reaches the X server.
if [ -z "${FROSTO_E2E_WINE_PREFIX:-}" ]; then
  primary=$(timeout 5 xclip -selection primary -t UTF8_STRING -o) || fail "nothing selected after the drag"
  [[ "$primary" == Frosto* ]] || fail "the drag selected '${primary:0:40}', not the heading first"
  [[ "$primary" != *"Lycka till!"* ]] || fail "the drag selected the whole text"
fi

clipboard() { timeout 5 xclip -selection clipboard -t UTF8_STRING -o; }
xdotool key ctrl+c
sleep 0.3
copied=$(clipboard) || fail "nothing on the clipboard after the drag and Ctrl+C"
[[ "$copied" == Frosto* ]] || fail "the drag copied '${copied:0:40}', not the heading first"
[[ "$copied" != *"Lycka till!"* ]] || fail "the drag copied the whole text"

xdotool key ctrl+a ctrl+c
sleep 0.3
copied=$(clipboard) || fail "nothing on the clipboard after Ctrl+A and Ctrl+C"
[[ "$copied" == Frosto* ]] && [[ "$copied" == *"Lycka till!" ]] || fail "the clipboard holds '${copied:0:40}...'"
# The rules as the player reads them: the Swedish letters and quotes right,
# the text's own paragraphs, not the field's wrapped lines.
# shellcheck disable=SC1111  # the rules' own Swedish quotation marks, looked for as they are
for words in "Frosto är en nyfiken pingvin" "”Fjärilarna”" "kurser (nivåer)"; do
  [[ "$copied" == *"$words"* ]] || fail "the copy lacks '$words': '${copied:0:120}...'"
done
# The Windows program's text has "\r\n" line ends; pasted here, the lines end in "\n" alone.
[[ "$copied" != *$'\r'* ]] || fail "the copy keeps carriage returns"
lines=$(printf '%s\n' "$copied" | wc -l)
[ "$lines" -eq 11 ] || fail "the copy has $lines lines, not the heading's and five paragraphs' with a blank line between"

xdotool key Return
wait_until 5 information_gone || fail "Enter did not close the dialog"
choose_item 1 3
expect_exit 0
echo "the rules stand on one page, and a drag, Ctrl+A and Ctrl+C copy them"
