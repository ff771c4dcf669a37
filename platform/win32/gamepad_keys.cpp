#include "platform/win32/gamepad_keys.h"

namespace {

// A stick pushed past a third of its way counts as the arrow it points to.
constexpr SHORT StickThreshold = 32767 / 3;

}  // namespace

namespace win32 {

bool padHolds(const XINPUT_GAMEPAD& pad, platform::Key key) {
    const auto pressed = [&pad](WORD button) { return (pad.wButtons & button) != 0; };
    switch (key) {
        case platform::Key::Left:
            return pressed(XINPUT_GAMEPAD_DPAD_LEFT) || pad.sThumbLX < -StickThreshold;
        case platform::Key::Right:
            return pressed(XINPUT_GAMEPAD_DPAD_RIGHT) || pad.sThumbLX > StickThreshold;
        // XInput's stick counts upwards.
        case platform::Key::Up:
            return pressed(XINPUT_GAMEPAD_DPAD_UP) || pad.sThumbLY > StickThreshold;
        case platform::Key::Down:
            return pressed(XINPUT_GAMEPAD_DPAD_DOWN) || pad.sThumbLY < -StickThreshold;
        case platform::Key::F1:
            return pressed(XINPUT_GAMEPAD_START);
        case platform::Key::Space:
            return false;
    }
    return false;
}

}  // namespace win32
