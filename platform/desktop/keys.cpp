// The keys the game reads: held, or pressed since the last query, and only while
// the game window has the keyboard focus. A gamepad's controls count as the keys
// they stand for, under the same rule.
#include <FL/Enumerations.H>

#include <array>

#include "platform/desktop/game_window.h"
#include "platform/desktop/gamepad.h"

namespace {

struct KeyLatch {
    bool held = false;
    bool pressed = false;  // went down since the last query
};

constexpr std::size_t KeyCount = 6;
std::array<KeyLatch, KeyCount> latches;

// The game's key for an FLTK key code, or -1.
int gameKeyOf(int flKey) {
    switch (flKey) {
        case FL_Left:
            return static_cast<int>(platform::Key::Left);
        case FL_Right:
            return static_cast<int>(platform::Key::Right);
        case FL_Up:
            return static_cast<int>(platform::Key::Up);
        case FL_Down:
            return static_cast<int>(platform::Key::Down);
        case ' ':
            return static_cast<int>(platform::Key::Space);
        case FL_F + 1:
            return static_cast<int>(platform::Key::F1);
        default:
            return -1;
    }
}

}  // namespace

namespace desktop {

bool noteKey(int flKey, bool down) {
    const int key = gameKeyOf(flKey);
    if (key < 0) return false;
    KeyLatch& latch = latches[static_cast<std::size_t>(key)];
    latch.held = down;
    if (down) latch.pressed = true;
    return true;
}

void forgetKeys() {
    latches = {};
}

}  // namespace desktop

namespace platform {

bool keyState(Key key) {
    // A key released while another window had the focus never reached us.
    if (!desktop::gameWindowHasFocus()) {
        desktop::forgetKeys();
        return false;
    }
    KeyLatch& latch = latches[static_cast<std::size_t>(key)];
    const bool result = latch.held || latch.pressed || desktop::gamepadHolds(key);
    latch.pressed = false;
    return result;
}

}  // namespace platform
