// Gamepads steer as the arrow keys do and their start button acts as F1, through
// SDL's game-controller subsystem (opened at run time). The pads are read once
// for a round of the game's key queries; a pad plugged in or pulled out while the
// game runs is taken or let go at the next read.
#pragma once

#include "platform/platform.h"

namespace desktop {

// Starts SDL's game-controller subsystem; false, with a line for a debugger,
// when SDL cannot be had (the game then plays with the keys alone).
bool startGamepads();

// Reads every pad: takes those plugged in and lets go of those pulled out since
// the last read, notes what each holds, and keeps every button pressed since then
// (however briefly) until it is asked about.
void readGamepads();

// True when the last read found a pad holding the control that stands for `key`,
// or a button for it was pressed before that read and not yet asked about.
bool gamepadHolds(platform::Key key);

// Forgets the presses not yet asked about (the game window lost the keyboard).
void forgetGamepadPresses();

// Lets every pad go and ends the subsystem.
void stopGamepads();

}  // namespace desktop
