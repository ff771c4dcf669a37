// What an XInput pad's state stands for among the game's keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/gamepad_keys.h"

namespace {

using platform::Key;

// Asks about one key at a time in a fixed order, so the result is always ordered Left, Right, Up,
// Down, Space, F1, and expected lists must follow it: Left comes before Up. Space is asked too,
// which lets the "A and back" case show that neither button stands for it.
std::vector<Key> keysHeld(const XINPUT_GAMEPAD& pad) {
    std::vector<Key> held;
    for (Key key : {Key::Left, Key::Right, Key::Up, Key::Down, Key::Space, Key::F1}) {
        if (win32::padHolds(pad, key)) held.push_back(key);
    }
    return held;
}

// The numbers of a pad are its buttons, two triggers, left stick x and y, then right stick x and
// y. {0, 0, 0, -32768, 0, 0, 0} is therefore the left stick pushed fully left.
TEST(GamepadKeysTest, TheDpadTheLeftStickAndStartStandForTheArrowsAndF1) {
    const struct {
        std::string control;
        XINPUT_GAMEPAD pad;
        std::vector<Key> held;
    } cases[] = {
        {"nothing", {}, {}},
        {"d-pad left", {XINPUT_GAMEPAD_DPAD_LEFT, 0, 0, 0, 0, 0, 0}, {Key::Left}},
        {"d-pad right", {XINPUT_GAMEPAD_DPAD_RIGHT, 0, 0, 0, 0, 0, 0}, {Key::Right}},
        {"d-pad up", {XINPUT_GAMEPAD_DPAD_UP, 0, 0, 0, 0, 0, 0}, {Key::Up}},
        {"d-pad down", {XINPUT_GAMEPAD_DPAD_DOWN, 0, 0, 0, 0, 0, 0}, {Key::Down}},
        {"start", {XINPUT_GAMEPAD_START, 0, 0, 0, 0, 0, 0}, {Key::F1}},
        {"A and back", {XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_BACK, 0, 0, 0, 0, 0, 0}, {}},
        {"stick left", {0, 0, 0, -32768, 0, 0, 0}, {Key::Left}},
        {"stick right", {0, 0, 0, 32767, 0, 0, 0}, {Key::Right}},
        {"stick up (XInput counts upwards)", {0, 0, 0, 0, 32767, 0, 0}, {Key::Up}},
        {"stick down", {0, 0, 0, 0, -32768, 0, 0}, {Key::Down}},
        {"stick barely moved", {0, 0, 0, 6000, -6000, 0, 0}, {}},
        {"right stick", {0, 0, 0, 0, 0, -32768, 32767}, {}},
        {"d-pad up with the stick left",
         {XINPUT_GAMEPAD_DPAD_UP, 0, 0, -32768, 0, 0, 0},
         {Key::Left, Key::Up}},
    };
    for (const auto& c : cases) EXPECT_EQ(keysHeld(c.pad), c.held) << c.control;
}

}  // namespace
