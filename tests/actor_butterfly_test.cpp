/*
 * Checks how a Butterfly waits, moves, catches, is eaten, wraps and blinks, with update() called
 * tick by tick by hand. A case places the penguin, makes a butterfly in a chosen state and
 * compares its position, its flags, the score or the recorded sounds afterwards. The butterfly is
 * not handed the penguin but finds it through the process-wide pointer set by ActorStageTest, so
 * penguin state carries over between the rows of a table. Where chance decides, the generator is
 * seeded beforehand and the outcome is known.
 */
#include <gtest/gtest.h>

#include <vector>

#include "actor_stage.h"
#include "graphics/resource_ids.h"
#include "world/random_generator.h"

namespace {

// A seed whose first draw is `r`: the state after one step must be r << 16, so the
// seed is the step run backwards with the multiplier's inverse modulo 2^32.
std::uint32_t seedGiving(std::int32_t r) {
    const std::uint32_t multiplier = 214013u;
    std::uint32_t inverse = multiplier;  // Newton's iteration doubles the correct bits each round
    // An odd number is its own inverse modulo 8, so the start value has 3 correct bits; the rounds
    // raise that to 6, 12, 24 and 48, and unsigned wrap-around keeps the arithmetic modulo 2^32.
    for (int i = 0; i < 5; ++i) inverse *= 2u - multiplier * inverse;
    return ((static_cast<std::uint32_t>(r) << 16) - 2531011u) * inverse;
}

class ButterflyTest : public ActorStageTest {
protected:
    void SetUp() override {
        ActorStageTest::SetUp();
        placePenguin(318, 28);  // out of the way unless a case puts it elsewhere
        seedRandom(1);
    }
    // Past the wait, before the next periodic choice, unseen.
    std::unique_ptr<Butterfly> roaming(float x, float y, Step direction, Step wander) {
        auto butterfly = makeButterfly();
        butterfly->waitTimer = Butterfly::WaitTicks;
        butterfly->setPosition(x, y, 0);
        butterfly->direction = direction;
        butterfly->wander = wander;
        return butterfly;
    }
};

TEST_F(ButterflyTest, TheGeneratorIsTheClassicLinearCongruentialOne) {
    seedRandom(1);
    std::vector<std::int32_t> draws;
    for (int i = 0; i < 5; ++i) draws.push_back(nextRandom());
    EXPECT_EQ(draws, (std::vector<std::int32_t>{41, 18467, 6334, 26500, 19169}));
    // The largest draw there is, which also proves seedGiving() before the wander test relies on
    // it.
    seedRandom(seedGiving(32767));
    EXPECT_EQ(nextRandom(), 32767);
}

TEST_F(ButterflyTest, MovementRulesTakeTheFirstThatHolds) {
    struct Case {
        const char* rule;
        float bx, by, px, py;
        bool powered;
        Step direction, wander;
        Step expectedDirection;
        float x, y;  // after the tick
    };
    const Step up{0, -1}, down{0, 1}, left{-1, 0}, right{1, 0};
    // In "4 blocked" the powered penguin above sends the butterfly down, but the way down from y =
    // 228 is closed, so it falls through to the wander step, right, taken at half speed: 38
    // becomes 38.5. A stored half step is not raised to a full one once there is no power: 60
    // becomes 60.5.
    const Case cases[] = {
        {"1: above, toward", 38, 100, 38, 150, false, right, right, {0, 1}, 38, 101},
        {"2: above, powered, away", 38, 100, 38, 150, true, right, right, {0, -0.5f}, 38, 99.5f},
        {"3: below, toward", 38, 150, 38, 100, false, right, right, {0, -1}, 38, 149},
        {"3: a wall in between does not stop it", 118, 200, 118, 60, false, right, right, {0, -1}, 118, 199},
        {"3: columns compare truncated", 38.5f, 150, 38.9f, 100, false, right, right, {0, -1}, 38.5f, 149},
        {"4: below, powered, away", 38, 150, 38, 100, true, right, right, {0, 0.5f}, 38, 150.5f},
        {"4 blocked: on to 9 at half speed", 38, 228, 38, 100, true, left, right, {0.5f, 0}, 38.5f, 228},
        {"5: left of it, toward", 60, 188, 150, 188, false, left, left, {1, 0}, 61, 188},
        {"6: left of it, powered, away", 60, 188, 150, 188.7f, true, right, right, {-0.5f, 0}, 59.5f, 188},
        {"7: right of it, toward", 150, 188, 60, 188, false, right, right, {-1, 0}, 149, 188},
        {"8: right of it, powered, away", 150, 188, 60, 188, true, left, left, {0.5f, 0}, 150.5f, 188},
        {"9: the wander direction", 60, 188, 318, 28, false, right, left, {-1, 0}, 59, 188},
        {"10: straight on", 60, 188, 318, 28, false, right, up, {1, 0}, 61, 188},
        {"10: keeps the speed it was set with",
         60,
         188,
         318,
         28,
         false,
         {0.5f, 0},
         up,
         {0.5f, 0},
         60.5f,
         188},
        {"11: blocked everywhere, no move", 38, 28, 318, 100, false, left, up, {-1, 0}, 38, 28},
        {"same place: not lined up either way", 60, 188, 60, 188, false, right, down, {1, 0}, 61, 188},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        placePenguin(c.px, c.py);
        if (c.powered) penguin->powerUp();
        // The rows share one penguin and powerUp() only switches power on, so this line clears the
        // flag for an unpowered row that follows a powered one.
        penguin->powered = c.powered;
        auto butterfly = roaming(c.bx, c.by, c.direction, c.wander);
        butterfly->update();
        EXPECT_EQ(butterfly->direction.dx, c.expectedDirection.dx);
        EXPECT_EQ(butterfly->direction.dy, c.expectedDirection.dy);
        EXPECT_EQ(butterfly->position.x, c.x);
        EXPECT_EQ(butterfly->position.y, c.y);
        // In the last row both stand on the same spot; nothing is caught because roaming() leaves
        // the butterfly unseen.
        EXPECT_FALSE(penguin->caught);
    }
}

// The draw divided by 8191 picks the step: 0 up, 1 right, 2 down, 3 left. So 8190 still means up
// and 8191 right, while 4 * 8191 = 32764 up to 32767 give 4 and leave wander as it was. A reversal
// is refused only at full speed with the way ahead open; at half speed or against a wall it is
// accepted.
TEST_F(ButterflyTest, ChooseWanderRefusesToReverseAFullSpeedCourseWhileTheWayAheadIsOpen) {
    struct Case {
        const char* what;
        float x, y;
        Step direction;
        std::int32_t draw;
        Step expected;  // (0, 0): the choice was refused and wander kept
    };
    const Case cases[] = {
        {"up while going down, way down open", 38, 100, {0, 1}, 0, {0, 0}},
        {"up while going down, way down closed", 38, 228, {0, 1}, 8190, {0, -1}},
        {"up while going down at half speed", 38, 100, {0, 0.5f}, 0, {0, -1}},
        {"right while going left, way left open", 60, 188, {-1, 0}, 8191, {0, 0}},
        {"right while going left, way left closed", 38, 188, {-1, 0}, 8191, {1, 0}},
        {"down while going up, way up open", 38, 100, {0, -1}, 2 * 8191, {0, 0}},
        {"down while going right", 60, 188, {1, 0}, 2 * 8191, {0, 1}},
        {"left while going right, way right open", 60, 188, {1, 0}, 3 * 8191, {0, 0}},
        {"left while going down", 60, 188, {0, 1}, 4 * 8191 - 1, {-1, 0}},
        {"the last four values change nothing", 60, 188, {0, 1}, 4 * 8191, {0, 0}},
        {"the very last value", 60, 188, {0, 1}, 32767, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto butterfly = roaming(c.x, c.y, c.direction, {0, 0});
        // Must come directly before chooseWander(), so that the forced value is the draw it uses.
        seedRandom(seedGiving(c.draw));
        butterfly->chooseWander();
        EXPECT_EQ(butterfly->wander.dx, c.expected.dx);
        EXPECT_EQ(butterfly->wander.dy, c.expected.dy);
    }
}

TEST_F(ButterflyTest, ABlockedButterflyDrawsEveryTickAndStandsUntilARuleHolds) {
    // In the top-left corner going left with wander up: only right and down lead on.
    seedRandom(7);
    // The draws the butterfly will get, worked out ahead; seeding with 7 again below replays the
    // same sequence.
    std::vector<std::int32_t> quarters;
    for (int i = 0; i < 40; ++i) quarters.push_back(nextRandom() / 8191);
    std::size_t firstWayOut = 0;
    while (quarters[firstWayOut] != 1 && quarters[firstWayOut] != 2) ++firstWayOut;
    ASSERT_GT(firstWayOut, 0u) << "pick a seed whose first draw is blocked";
    ASSERT_LT(firstWayOut, 20u) << "pick a seed that finds the way out before the periodic choice";

    seedRandom(7);
    placePenguin(300, 250);  // not lined up with it
    auto butterfly = roaming(38, 28, {-1, 0}, {0, -1});
    // The bound is inclusive because a tick tries to move first and draws only when blocked. The
    // draw that opens a way therefore still leaves the butterfly standing, and the next update
    // moves it: with firstWayOut = 1 it stands for two updates and leaves on the third.
    for (std::size_t tick = 0; tick <= firstWayOut; ++tick) {
        butterfly->update();
        EXPECT_EQ(butterfly->position.x, 38.0f);
        EXPECT_EQ(butterfly->position.y, 28.0f);
    }
    butterfly->update();
    EXPECT_FALSE(butterfly->position.x == 38.0f && butterfly->position.y == 28.0f);
}

TEST_F(ButterflyTest, ItWaits200UpdatesComesOutUnseenFor20AndCannotCatchMeanwhile) {
    placePenguin(180, 127);  // right on the start point
    auto butterfly = makeButterfly();
    for (int i = 0; i < 200; ++i) butterfly->update();
    EXPECT_EQ(butterfly->position.x, 180.0f);
    EXPECT_EQ(butterfly->position.y, 127.0f);
    // These updates bring turnTimer to 20 with the butterfly still hidden; update 221 shows it and
    // sets the timer back to 0.
    for (int i = 0; i < 20; ++i) butterfly->update();
    EXPECT_FALSE(butterfly->visible);
    EXPECT_FALSE(penguin->caught);
    EXPECT_EQ(butterfly->turnTimer, 20);
    placePenguin(300, 250);  // out of reach while it shows itself
    butterfly->update();
    EXPECT_TRUE(butterfly->visible);
    EXPECT_EQ(butterfly->turnTimer, 0);
}

TEST_F(ButterflyTest, TouchingAnUnpoweredPenguinCatchesItOnceAndLaterButterfliesStandStill) {
    placePenguin(60, 188);
    auto catcher = makeButterfly();
    auto later = makeButterfly();
    bringOut(*catcher, 62, 188);
    bringOut(*later, 100, 188);
    // The catcher has to go first: its touch sets the caught flag that keeps the other one at x =
    // 100.
    catcher->update();
    later->update();
    EXPECT_TRUE(penguin->caught);
    EXPECT_FALSE(catcher->dead);
    EXPECT_EQ(later->position.x, 100.0f);
    ASSERT_EQ(headless::sounds().size(), 1u);
    EXPECT_EQ(headless::sounds()[0].id, DeathSound);
    EXPECT_EQ(headless::sounds()[0].mode, platform::SoundMode::ToEnd);
    catcher->update();
    EXPECT_EQ(headless::sounds().size(), 1u);
}

TEST_F(ButterflyTest, TwoButterfliesTouchingAPoweredPenguinAreBothEaten) {
    placePenguin(60, 188);
    penguin->powerUp();
    auto first = makeButterfly();
    auto second = makeButterfly();
    bringOut(*first, 62, 188);
    bringOut(*second, 55, 190);
    first->update();
    // Eating the first neither ends the power nor stops later touches, so the second is eaten in
    // the same round and the score of 200 is for both.
    second->update();
    EXPECT_TRUE(first->dead);
    EXPECT_TRUE(second->dead);
    EXPECT_FALSE(penguin->caught);
    EXPECT_EQ(score->value(), 200);
    EXPECT_EQ(soundsWithId(EatSound), 2u);
    EXPECT_EQ(soundsWithId(DeathSound), 0u);
}

TEST_F(ButterflyTest, AButterflyOnlyTouchesWithItsShrunkBox) {
    placePenguin(60, 188);  // penguin box x 50..70
    auto butterfly = roaming(84, 188, {-1, 0}, {-1, 0});
    butterfly->visible = true;
    butterfly->update();  // moves to 83: its 13-wide box starts at 76.5
    // The 17 x 11 sprite loses 2 pixels on every side, leaving 13 x 7. Around (83, 188) that is 83
    // - 6.5 = 76.5 to 89.5 across and 188 - 3.5 = 184.5 to 191.5 down.
    EXPECT_EQ(butterfly->box.minX, 76.5f);
    EXPECT_EQ(butterfly->box.maxX, 89.5f);
    EXPECT_EQ(butterfly->box.minY, 184.5f);
    EXPECT_EQ(butterfly->box.maxY, 191.5f);
    EXPECT_EQ(butterfly->sprite, butterflySprites[3]);
    for (int i = 0; i < 6; ++i) butterfly->update();  // 77: box from 70.5, a half-pixel gap
    EXPECT_FALSE(penguin->caught);
    butterfly->update();  // 76: box from 69.5
    // The boxes overlap from x = 76 on, since 69.5 is less than the penguin's 70; the catch is
    // expected only after one more update.
    butterfly->update();
    EXPECT_TRUE(penguin->caught);
}

TEST_F(ButterflyTest, ButterfliesWrapThroughTheTunnelsLikeThePenguin) {
    struct Case {
        float x;
        bool powered;
        Step step;
        float after;
    };
    // Reaching 356 on the right gives 0, and reaching 0 on the left gives 357. With power the step
    // is halved, so 355.5 + 0.5 and 0.5 - 0.5 land on the same limits. The unpowered rows must
    // stay first, because the loop turns power on but not off.
    const Case cases[] = {
        {355, false, {1, 0}, 0},
        {1, false, {-1, 0}, 357},
        {355.5f, true, {1, 0}, 0},
        {0.5f, true, {-1, 0}, 357},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        placePenguin(318, 28);
        if (c.powered) penguin->powerUp();
        auto butterfly = roaming(c.x, 128, c.step, c.step);
        butterfly->update();
        EXPECT_EQ(butterfly->position.x, c.after);
    }
}

TEST_F(ButterflyTest, BlinkingFollowsThePowerModeAndEndsWithIt) {
    placePenguin(318, 28);
    auto butterfly = roaming(60, 188, {1, 0}, {1, 0});
    butterfly->visible = true;
    penguin->powerUp();
    // Leaves a single tick of power, so that one steer() below ends it.
    penguin->powerTicks = 1;
    butterfly->update();
    EXPECT_TRUE(butterfly->blinking);
    std::vector<bool> drawn;
    for (int i = 0; i < 4; ++i) {
        // Wiping the frame to 0 makes a non-zero pixel proof that this very draw() painted the
        // butterfly; while blinking, every second call paints nothing.
        surface->fillRect(0, 0, FrameStride, FrameHeight, 0);
        butterfly->draw();
        drawn.push_back(surface->pixel(truncateToPixel(butterfly->position.x), 188) != 0);
    }
    EXPECT_EQ(drawn, (std::vector<bool>{false, true, false, true}));
    steer("");  // the power runs out
    butterfly->update();
    EXPECT_FALSE(butterfly->blinking);
    butterfly->draw();
    butterfly->draw();
    EXPECT_FALSE(butterfly->blinkPhase);
}

}  // namespace
