// Gamepads steer as the arrow keys do and their start button acts as F1, through
// SDL's game-controller subsystem (opened at run time). A pad plugged in or
// pulled out while the game runs is taken or let go at the next look.
#pragma once

#include "platform/platform.h"

namespace desktop {

// Starts SDL's game-controller subsystem; false, with a line for a debugger,
// when SDL cannot be had (the game then plays with the keys alone).
bool startGamepads();

// True while a plugged-in pad holds the control that stands for `key`. Looks
// for pads plugged in or pulled out since the last call.
bool gamepadHolds(platform::Key key);

// Lets every pad go and ends the subsystem.
void stopGamepads();

}  // namespace desktop
