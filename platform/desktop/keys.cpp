// The keys the game reads: held, or pressed since the last query, and only while
// the game window has the keyboard focus. A gamepad's controls count as the keys
// they stand for, under the same rule; the pads are read once for each burst of
// queries (the game asks about a dozen keys at once, once a frame).
#include <FL/Enumerations.H>

#include <array>
#include <cstdint>

#include "platform/desktop/game_window.h"
#include "platform/desktop/gamepad.h"

namespace {

struct KeyLatch {
    bool held = false;
    bool pressed = false;  // went down since the last query
};

constexpr std::size_t KeyCount = 6;
std::array<KeyLatch, KeyCount> latches;

// Queries this close to the last read of the pads belong to the same burst.
constexpr std::uint32_t BurstMs = 10;
std::uint32_t lastPadRead = 0;
bool padsRead = false;

void readPadsOncePerBurst() {
    const std::uint32_t now = platform::milliseconds();
    if (padsRead && now - lastPadRead < BurstMs) return;
    desktop::readGamepads();
    lastPadRead = now;
    padsRead = true;
}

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
    forgetGamepadPresses();
}

}  // namespace desktop

namespace platform {

bool keyState(Key key) {
    readPadsOncePerBurst();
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
