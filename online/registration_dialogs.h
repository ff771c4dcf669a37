// The two dialogs of a registration: the register prompt (template 135) asked
// after a game with a new best score, and the login dialog (template 131) that
// sends the score and acts on the service's answer.
#pragma once

#include <cstdint>

#include "world/replay.h"

inline namespace game {
// Kept by the main loop with the best score: the game-clock time, in the game
// that made it, at which it was captured.
extern std::uint32_t bestElapsedMs;
// Captured with it: the replay of that game up to that moment.
extern Replay bestReplay;
}  // namespace game

// True when the player chose "Ja": the login comes next. "Nej" changes nothing.
bool runRegisterPrompt();

// Logs in and sends the best score; closes once the score is recorded, and
// otherwise says why it was not and stays open for another try. True when the player gave
// up on it ("Avbryt", Escape or the close box).
bool runLoginDialog();
