// The keys the game reads, from the asynchronous key state, and only while the
// game window is the one in front: keys typed into another program are not ours.
// A gamepad's controls count as the keys they stand for, under the same rule.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/game_window.h"
#include "platform/win32/gamepad.h"

namespace {

int virtualKeyOf(platform::Key key) {
    switch (key) {
        case platform::Key::Left:
            return VK_LEFT;
        case platform::Key::Right:
            return VK_RIGHT;
        case platform::Key::Up:
            return VK_UP;
        case platform::Key::Down:
            return VK_DOWN;
        case platform::Key::Space:
            return VK_SPACE;
        case platform::Key::F1:
            return VK_F1;
    }
    return 0;
}

}  // namespace

namespace platform {

// Any bit counts: held now (the high bit) or pressed since the last query (the low bit).
bool keyState(Key key) {
    const int virtualKey = virtualKeyOf(key);
    const SHORT state = GetAsyncKeyState(virtualKey);
    const HWND window = win32::gameWindow();
    return window != nullptr && GetForegroundWindow() == window && (state != 0 || win32::gamepadHolds(key));
}

}  // namespace platform
