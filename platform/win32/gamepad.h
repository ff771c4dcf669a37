// Gamepads through XInput (xinput1_4.dll, or xinput9_1_0.dll on older systems),
// loaded from the system folder on the first look; without it the game plays
// with the keys alone.
#pragma once

#include "platform/platform.h"

namespace win32 {

// True while a plugged-in pad holds the control that stands for `key`. A pad
// plugged in while the game runs is found within two seconds.
bool gamepadHolds(platform::Key key);

}  // namespace win32
