// A gamepad made with SDL's virtual joysticks, plugged in and pulled out while
// the game's pad reader runs, steers as the arrow keys do; the pads are read once
// a round of the game's queries, and a press let go before the read still counts.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/desktop/gamepad.h"
#include "platform/desktop/sdl_library.h"
#include "tests/desktop/virtual_pad.h"

namespace {

using platform::Key;

std::vector<Key> keysAskedAbout();

constexpr std::array AllKeys{Key::Left, Key::Right, Key::Up, Key::Down, Key::Space, Key::F1};

// One round of the game's queries: the pads read, then every key asked about.
std::vector<Key> keysHeld() {
    desktop::readGamepads();
    return keysAskedAbout();
}

std::vector<Key> keysAskedAbout() {
    std::vector<Key> held;
    for (Key key : AllKeys) {
        if (desktop::gamepadHolds(key)) held.push_back(key);
    }
    return held;
}

class GamepadTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(desktop::startGamepads());
        ASSERT_TRUE(desktop::sdl::bind(update_, "SDL_GameControllerUpdate"));
    }
    void TearDown() override { desktop::stopGamepads(); }

    // SDL takes in what the pads did, as it does when their device reports between two reads.
    void sdlSeesThePads() const { update_(); }

private:
    decltype(&SDL_GameControllerUpdate) update_ = nullptr;
};

TEST_F(GamepadTest, TheDpadTheLeftStickAndStartActAsTheArrowsAndF1) {
    struct Case {
        std::string control;
        int button;  // or -1 for the stick
        SDL_GameControllerAxis axis;
        Sint16 value;
        std::vector<Key> held;
    };
    const std::vector<Case> cases{
        {"d-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_AXIS_LEFTX, 0, {Key::Left}},
        {"d-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_AXIS_LEFTX, 0, {Key::Right}},
        {"d-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_AXIS_LEFTX, 0, {Key::Up}},
        {"d-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_AXIS_LEFTX, 0, {Key::Down}},
        {"start", SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_AXIS_LEFTX, 0, {Key::F1}},
        {"button A", SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_AXIS_LEFTX, 0, {}},
        {"stick left", -1, SDL_CONTROLLER_AXIS_LEFTX, -32768, {Key::Left}},
        {"stick right", -1, SDL_CONTROLLER_AXIS_LEFTX, 32767, {Key::Right}},
        {"stick up", -1, SDL_CONTROLLER_AXIS_LEFTY, -32768, {Key::Up}},
        {"stick down", -1, SDL_CONTROLLER_AXIS_LEFTY, 32767, {Key::Down}},
        {"stick barely moved", -1, SDL_CONTROLLER_AXIS_LEFTX, 6000, {}},
        {"right stick", -1, SDL_CONTROLLER_AXIS_RIGHTX, -32768, {}},
    };
    VirtualPad pad;
    EXPECT_EQ(keysHeld(), std::vector<Key>{});
    for (const Case& c : cases) {
        if (c.button >= 0) pad.press(static_cast<SDL_GameControllerButton>(c.button), true);
        if (c.value != 0) pad.push(c.axis, c.value);
        EXPECT_EQ(keysHeld(), c.held) << c.control;
        if (c.button >= 0) pad.press(static_cast<SDL_GameControllerButton>(c.button), false);
        pad.push(c.axis, 0);
        EXPECT_EQ(keysHeld(), std::vector<Key>{}) << c.control << " let go";
    }
}

TEST_F(GamepadTest, APadPluggedInWhileTheGameRunsSteersAndOnePulledOutHoldsNothing) {
    EXPECT_EQ(keysHeld(), std::vector<Key>{});
    {
        VirtualPad first;
        first.press(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
        EXPECT_EQ(keysHeld(), std::vector<Key>{Key::Left});
        first.pullOut();  // with the button still down
        EXPECT_EQ(keysHeld(), std::vector<Key>{});
    }
    VirtualPad second;
    second.press(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_EQ(keysHeld(), std::vector<Key>{Key::F1});
}

TEST_F(GamepadTest, ThePadsAreReadOnceARoundAndAPressLetGoBeforeTheReadStillCounts) {
    VirtualPad pad;
    EXPECT_EQ(keysHeld(), std::vector<Key>{});

    // Within a round the answers are those of its read.
    pad.press(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    EXPECT_EQ(keysAskedAbout(), std::vector<Key>{}) << "pressed after the round's read";
    EXPECT_EQ(keysHeld(), std::vector<Key>{Key::Up}) << "the next round";
    EXPECT_EQ(keysAskedAbout(), std::vector<Key>{Key::Up}) << "still held in the same round";
    pad.press(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    EXPECT_EQ(keysHeld(), std::vector<Key>{});

    // Start pressed and let go between two reads: one round sees F1, once.
    pad.press(SDL_CONTROLLER_BUTTON_START, true);
    sdlSeesThePads();
    pad.press(SDL_CONTROLLER_BUTTON_START, false);
    sdlSeesThePads();
    EXPECT_EQ(keysHeld(), std::vector<Key>{Key::F1}) << "a short press of start";
    EXPECT_EQ(keysAskedAbout(), std::vector<Key>{}) << "asked again in the same round";
    EXPECT_EQ(keysHeld(), std::vector<Key>{}) << "the round after";

    // A press forgotten (the window lost the keyboard) does not come back.
    pad.press(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    sdlSeesThePads();
    pad.press(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    sdlSeesThePads();
    desktop::readGamepads();
    desktop::forgetGamepadPresses();
    EXPECT_EQ(keysAskedAbout(), std::vector<Key>{});
}

}  // namespace
