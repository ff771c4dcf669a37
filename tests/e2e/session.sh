# shellcheck shell=bash disable=SC2034  # sourced: `dialog` and the like are for the tests that source it
# Shared by the end-to-end tests: a private X server, the game started on it
# with its sound going to a file and its web pages to a recording stand-in for
# xdg-open, and small helpers to look at the window and press its menu.
# Every wait is bounded; the trap takes everything down again.
#
# With FROSTO_E2E_WINE_PREFIX set, the game is the Windows program, run by wine
# in a copy of that prefix (see wine_session.sh); the same steps test it.
set -euo pipefail

readonly FrameWidth=421
readonly FrameHeight=271
# The menu bar's height at scale 1; it is that times the scale (wine's is its own, in wine_session.sh).
menu_bar_unit=22

work=$(mktemp -d "${TMPDIR:-/tmp}/frosto-e2e.XXXXXX")
xvfb_pid=""
wm_pid=""
game_pid=""
game_window=""

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Ends a process we started: politely, then for good after five seconds.
stop() {
  local pid=$1
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

cleanup() {
  set +e
  [ -n "$game_pid" ] && stop "$game_pid"
  [ -n "$wm_pid" ] && stop "$wm_pid"
  [ -n "$xvfb_pid" ] && stop "$xvfb_pid"
  if [ -n "${FROSTO_E2E_KEEP:-}" ]; then echo "kept $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT

# How the game is started: as it is, or by wine.
game_runner=()
if [ -n "${FROSTO_E2E_WINE_PREFIX:-}" ]; then
  source "$(dirname "${BASH_SOURCE[0]}")/wine_session.sh"
fi

# Runs "$@" every 0.1 s until it succeeds; fails after $1 seconds.
wait_until() {
  local seconds=$1
  shift
  local tries=$((seconds * 10))
  until "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

# A screen of $1 (WxH), 800x600 unless given.
start_display() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 "${1:-800x600}x24" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  wait_until 10 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
}

# A window manager on the display, as a player's desktop has (minimising, full
# screen, the title bar); its settings and leftovers stay in the test's folder.
start_window_manager() {
  mkdir -p "$work/wm-home"
  HOME="$work/wm-home" XDG_CONFIG_HOME="$work/wm-home/.config" XDG_CACHE_HOME="$work/wm-home/.cache" \
    XDG_DATA_HOME="$work/wm-home/.local/share" openbox >"$work/wm.log" 2>&1 &
  wm_pid=$!
  wait_until 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    fail "the window manager did not start: $(cat "$work/wm.log")"
}

# Starts the game ($1, with the arguments after it) and waits for its window; reads the height of its menu
# bar off the window, which at scale 1 is the bar and the 421 x 271 frame.
start_game() {
  mkdir -p "$work/bin"
  cat >"$work/bin/xdg-open" <<'STANDIN'
#!/bin/sh
# Records how it was called: the number of arguments, then each on a line.
{ echo "$#"; for argument in "$@"; do echo "$argument"; done; } >>"$FROSTO_E2E_OPENED"
STANDIN
  chmod +x "$work/bin/xdg-open"
  FROSTO_E2E_OPENED="$work/opened.txt" PATH="$work/bin:$PATH" \
    SDL_AUDIODRIVER="${audio_driver:-disk}" SDL_DISKAUDIOFILE="$work/audio.raw" \
    LSAN_OPTIONS="suppressions=$(dirname "${BASH_SOURCE[0]}")/lsan.supp:print_suppressions=0" \
    "${game_runner[@]}" "$@" >"$work/game.log" 2>&1 &
  game_pid=$!
  # Wine's first start in a fresh prefix is slow on a busy machine.
  game_window=$(timeout "${window_wait:-30}" xdotool search --sync --onlyvisible --name '^Frosto$' | head -n1) ||
    fail "no game window: $(cat "$work/game.log")"
  local height
  height=$(xdotool getwindowgeometry "$game_window" | sed -n 's/.*Geometry: [0-9]*x//p')
  menu_bar_height=$((height - FrameHeight))
}

# Waits for the game to end by itself and checks its exit code.
expect_exit() {
  local code=0
  wait_until 10 sh -c "! kill -0 $game_pid 2>/dev/null" || fail "the game did not end"
  wait "$game_pid" || code=$?
  game_pid=""
  [ "$code" -eq "$1" ] || fail "exit code $code, expected $1: $(cat "$work/game.log")"
}

focus_game() { xdotool windowfocus --sync "$game_window"; }

# The frame as the window shows it at scale 1, below the menu bar.
shot_frame() {
  import -window "$game_window" -crop "${FrameWidth}x${FrameHeight}+0+${menu_bar_height}" +repage "$1"
}

# A part of the frame (WxH+X+Y in frame pixels) of an earlier shot.
crop() { convert "$1" -crop "$2" +repage "$3"; }

# Number of pixels that differ between two pictures of the same size.
pixels_differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

same_picture() { [ "$(pixels_differing "$1" "$2")" = "0" ]; }

# Number of pixels of exactly the colour $2 in the picture $1.
count_exactly() {
  convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:round(mean*w*h)]' info:
}

# Opens the menu at x (window pixels) and chooses the item at y.
choose_menu() {
  xdotool mousemove --window "$game_window" "$1" 10 click 1
  sleep 0.3
  xdotool mousemove --window "$game_window" "$1" "$2" click 1
}
# The menus and the rows of their items, in window pixels at scale 1.
readonly MenuSpel=22 MenuTavling=70 MenuKopplaUpp=145
readonly FirstItem=31 SecondItem=51 ThirdItem=70 FourthItem=90
readonly Menus=("$MenuSpel" "$MenuTavling" "$MenuKopplaUpp")

# Chooses item $2 (from 1) of menu $1 (from 1: "Spel", "Tävling", "Koppla upp").
choose_item() {
  local items=("$FirstItem" "$SecondItem" "$ThirdItem" "$FourthItem")
  choose_menu "${Menus[$1 - 1]}" "${items[$2 - 1]}"
}

# The same at whatever scale the window opened at (its width over the frame's):
# the menu bar and its items grow with it. A click on the menu's caption opens
# the menu; the keyboard walks down to the item and takes it.
choose_item_at_scale() {
  local width scale i
  width=$(xdotool getwindowgeometry "$game_window" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
  scale=$((width / FrameWidth))
  xdotool mousemove --window "$game_window" $((Menus[$1 - 1] * scale)) $((10 * scale)) click 1
  sleep 0.3
  for ((i = 0; i < $2; i++)); do xdotool key Down; done
  xdotool key Return
}
# The menus by the keyboard: F10 takes the menu bar, Right moves to menu $1,
# Down opens it and walks to item $2, Return chooses it.
choose_item_by_keys() {
  focus_game
  local keys=(F10)
  for ((i = 1; i < $1; i++)); do keys+=(Right); done
  for ((i = 0; i < $2; i++)); do keys+=(Down); done
  for key in "${keys[@]}" Return; do
    xdotool key "$key"
    sleep 0.2
  done
}
if [ -n "${FROSTO_E2E_WINE_PREFIX:-}" ]; then choose_item() { choose_item_by_keys "$@"; }; fi

# "Spel" > "Spelregler", chosen by $1 (choose_item unless told, e.g.
# choose_item_at_scale): waits for the Information dialog and sets $dialog to its window.
open_rules() {
  "${1:-choose_item}" 1 2
  dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Information$' | head -n1) ||
    fail "no Information window"
  sleep 0.5
}
information_gone() { ! xdotool search --onlyvisible --name '^Information$' >/dev/null; }
