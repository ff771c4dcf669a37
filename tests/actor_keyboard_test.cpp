#include <gtest/gtest.h>

#include "game_test_support.h"
#include "world/actors/keyboard.h"

namespace {

class KeyboardTest : public GameTest {};

TEST_F(KeyboardTest, HeldKeysGiveTheAxesWithRightAndDownWinningAPair) {
    struct Case {
        const char* keys;
        int dx, dy, fire;
    };
    const Case cases[] = {
        {"", 0, 0, 0},   {"L", -1, 0, 0},   {"R", 1, 0, 0},  {"LR", 1, 0, 0}, {"U", 0, -1, 0},
        {"UD", 0, 1, 0}, {"LU", -1, -1, 0}, {"RD", 1, 1, 0}, {"S", 0, 0, 1},  {"LRUDS", 1, 1, 1},
    };
    // One object serves all rows, so each poll must replace the old values: "S" after "RD" has to
    // bring both axes back to 0.
    Keyboard keyboard;
    EXPECT_EQ(keyboard.dx, 0);
    for (const auto& c : cases) {
        holdKeys(c.keys);
        keyboard.poll();
        EXPECT_EQ(keyboard.dx, c.dx) << c.keys;
        EXPECT_EQ(keyboard.dy, c.dy) << c.keys;
        EXPECT_EQ(keyboard.fire, c.fire) << c.keys;
    }
}

TEST_F(KeyboardTest, AKeyPressedAndReleasedBetweenPollsCountsOnceThenTheAxisIsZero) {
    Keyboard keyboard;
    headless::pressKey(platform::Key::Up);
    keyboard.poll();
    EXPECT_EQ(keyboard.dy, -1);
    keyboard.poll();
    EXPECT_EQ(keyboard.dy, 0);
}

}  // namespace
