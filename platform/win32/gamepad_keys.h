// The game's keys that an XInput pad's state stands for: the d-pad or the left
// stick for the arrows, the start button for F1.
#pragma once

#include <windows.h>
#include <xinput.h>

#include "platform/platform.h"

namespace win32 {

bool padHolds(const XINPUT_GAMEPAD& pad, platform::Key key);

}  // namespace win32
