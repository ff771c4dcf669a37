// The program: the game window with its menu, and the main loop that runs the
// game, its dialogs and the window's messages until the window is closed.
#pragma once

#include <cstdint>

inline namespace game {
// The best score for which the register prompt was last raised; the prompt
// comes again only for a higher one.
extern std::int32_t lastOfferedBest;
}  // namespace game

// The exit status of a program that cannot start: a malformed setting, or no
// display to open the window on.
constexpr int CannotStart = 2;

// Runs the whole program, from the state resetGameState leaves, and returns its
// exit code: 0 after the window has been closed, CannotStart when the window
// cannot be made, 1 when the message queue fails.
int runProgram();
