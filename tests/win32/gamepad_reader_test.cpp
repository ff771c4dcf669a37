// The XInput reader, with an XInput of the test's own: a pad plugged in while the
// game runs is found within two seconds, a round of the game's queries is
// answered from one look at the pads, and a pad pulled out holds nothing.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>

#include "platform/headless/headless.h"
#include "platform/win32/gamepad.h"
#include "platform/win32/gamepad_keys.h"

namespace {

using namespace std::chrono_literals;
using platform::Key;

// The four slots as the test's XInput has them, and how often it was asked.
struct Pads {
    std::array<bool, XUSER_MAX_COUNT> plugged{};
    std::array<XINPUT_GAMEPAD, XUSER_MAX_COUNT> state{};
    int asked = 0;
} pads;

DWORD WINAPI getState(DWORD user, XINPUT_STATE* state) {
    ++pads.asked;
    if (user >= XUSER_MAX_COUNT || !pads.plugged[user]) return ERROR_DEVICE_NOT_CONNECTED;
    state->dwPacketNumber = 0;
    state->Gamepad = pads.state[user];
    return ERROR_SUCCESS;
}

// A query in a round of its own: later than the reader keeps one look for.
bool holdsInANewRound(Key key) {
    std::this_thread::sleep_for(20ms);
    return win32::gamepadHolds(key);
}

TEST(GamepadReaderTest, APadPluggedInWhileTheGameRunsIsFoundAndOnePulledOutHoldsNothing) {
    headless::addLibrary("xinput1_4.dll", [](const char* function) -> void* {
        return std::string(function) == "XInputGetState" ? reinterpret_cast<void*>(getState) : nullptr;
    });
    EXPECT_FALSE(holdsInANewRound(Key::Left)) << "no pad is plugged in";

    pads.state[2].wButtons = XINPUT_GAMEPAD_DPAD_LEFT;
    pads.plugged[2] = true;
    bool found = false;
    for (const auto until = std::chrono::steady_clock::now() + 3s;
         !found && std::chrono::steady_clock::now() < until;)
        found = holdsInANewRound(Key::Left);
    EXPECT_TRUE(found) << "the pad plugged in was not found within three seconds";
    EXPECT_FALSE(win32::gamepadHolds(Key::Right));

    // The game's queries of one round, at once: one look at the four slots at most.
    std::this_thread::sleep_for(20ms);
    const int asked = pads.asked;
    for (Key key : {Key::Left, Key::Right, Key::Up, Key::Down, Key::Space, Key::F1}) win32::gamepadHolds(key);
    EXPECT_LE(pads.asked - asked, XUSER_MAX_COUNT) << "the pads were looked at for each query";

    pads.plugged[2] = false;
    EXPECT_FALSE(holdsInANewRound(Key::Left)) << "the pad pulled out still holds its key";
}

}  // namespace
