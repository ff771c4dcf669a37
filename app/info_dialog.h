// The information dialog (template 129): one of three pages of text, chosen by
// the menu. The game stands still while it is open and goes on where it stopped.
#pragma once

#include <cstdint>

inline namespace game {
// 0 the game rules, 1 the competition rules, 2 about Vimmla; any other value
// shows an empty page.
extern std::int32_t infoTextSelector;
}  // namespace game

// Runs the dialog modally; returns when the player has pressed OK.
void runInfoDialog();
