#!/usr/bin/env bash
# Every dialog's captions fit their controls at every scale: the caption test
# program $1 (the desktop's, or with FROSTO_E2E_WINE_PREFIX set the Windows
# program's, run by wine) on a screen with room for the game window at the largest scale.
source "$(dirname "$0")/session.sh"
tests=$1
suppressions="$(cd "$(dirname "$0")" && pwd)/lsan.supp"
start_display 3600x2600
SDL_AUDIODRIVER=dummy LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0" \
  timeout 240 "${game_runner[@]}" "$tests" --gtest_brief=1 || fail "a dialog's caption does not fit its control"
echo "every dialog's captions fit their controls at every scale"
