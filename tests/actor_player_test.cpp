#include <gtest/gtest.h>

#include "actor_stage.h"

namespace {

class PlayerTest : public ActorStageTest {
protected:
    void expectAt(float x, float y) const {
        EXPECT_EQ(penguin->position.x, x);
        EXPECT_EQ(penguin->position.y, y);
        EXPECT_EQ(penguin->mapPosition.x, x);
        EXPECT_EQ(penguin->mapPosition.y, y);
    }
    void expectBox(float minX, float minY, float maxX, float maxY) const {
        EXPECT_EQ(penguin->box.minX, minX);
        EXPECT_EQ(penguin->box.minY, minY);
        EXPECT_EQ(penguin->box.maxX, maxX);
        EXPECT_EQ(penguin->box.maxY, maxY);
    }
};

TEST_F(PlayerTest, StartsStandingFacingRightWithTheFullBoxThenMovesWithTheShrunkOne) {
    expectAt(179, 188);
    EXPECT_EQ(penguin->sprite, penguinSprites[1]);
    expectBox(167, 176, 191, 200);
    steer("");  // no key: it stands, sprite and box untouched
    expectAt(179, 188);
    expectBox(167, 176, 191, 200);
    for (int i = 0; i < 30; ++i) steer("R");
    expectAt(209, 188);
    expectBox(199, 178, 219, 198);  // 20 x 20 however often the sprite is set
    penguin->reset();
    expectAt(179, 188);
    expectBox(169, 178, 189, 198);  // the shrunk offsets are still in force
    EXPECT_EQ(penguin->sprite, penguinSprites[1]);
    steer("");
    expectAt(179, 188);
}

TEST_F(PlayerTest, AWishIsKeptUntilTheCornerAndTakenOnTheFirstFreeTick) {
    steer("R");
    holdKeys("U");
    int ticks = 0;
    while (penguin->position.y == 188.0f && ticks < 200) {
        keyboard.poll();
        penguin->update();
        ++ticks;
    }
    // The first line up from y = 188 to the right of the start is x = 258.
    expectAt(258, 187);
    EXPECT_EQ(ticks, 79);  // 78 to the right, then the turn
    EXPECT_EQ(penguin->sprite, penguinSprites[0]);
    steer("D");  // the opposite key reverses at once
    expectAt(258, 188);
    EXPECT_EQ(penguin->sprite, penguinSprites[2]);
}

TEST_F(PlayerTest, WithoutKeysItRunsOnToTheWallAndStandsFacingThatWay) {
    steer("L");
    for (int i = 0; i < 200; ++i) steer("");
    expectAt(38, 188);
    EXPECT_EQ(penguin->sprite, penguinSprites[3]);
    EXPECT_EQ(penguin->direction.dx, -1.0f);
    steer("L");  // a blocked wish keeps being tried; still nothing moves
    expectAt(38, 188);
    steer("D");
    expectAt(38, 189);
}

TEST_F(PlayerTest, ADiagonalWishIsTakenOnlyWhereTheDiagonalPointIsFree) {
    penguin->setPosition(96, 68, 0);
    steer("R");
    expectAt(97, 68);
    steer("RD");  // (98, 69) lies on the line x = 98
    expectAt(98, 69);
    EXPECT_EQ(penguin->sprite, penguinSprites[2]);  // the down sprite wins
    steer("RD");                                    // neither (99, 70) nor the stored diagonal is free
    expectAt(98, 69);
    steer("D");
    expectAt(98, 70);
}

TEST_F(PlayerTest, TunnelsWrapRightTo0AndLeftTo357) {
    struct Case {
        float startX;
        float runningDx;
        const char* keys;
        std::vector<float> xs;  // after each tick
    };
    const Case cases[] = {
        {355, 0, "R", {0, 1}},
        {1, 0, "L", {357, 356, 355}},
        {357, -1, "U", {356, 355}},  // off the map at 357 it walks on left, where it was going
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startX);
        penguin->reset();
        penguin->setPosition(c.startX, 128, 0);
        penguin->direction = {c.runningDx, 0.0f};
        for (const float x : c.xs) {
            steer(c.keys);
            EXPECT_EQ(penguin->position.x, x);
            EXPECT_EQ(penguin->position.y, 128.0f);
        }
    }
}

TEST_F(PlayerTest, PowerLasts400TicksAndASecondPillStartsTheCountAgain) {
    penguin->powerUp();
    for (int i = 0; i < 100; ++i) steer("");
    EXPECT_EQ(penguin->powerTicks, 300);
    penguin->powerUp();
    for (int i = 0; i < 399; ++i) steer("");
    EXPECT_TRUE(penguin->powered);
    steer("");
    EXPECT_FALSE(penguin->powered);
    penguin->powerUp();
    penguin->reset();
    EXPECT_FALSE(penguin->powered);
    EXPECT_EQ(penguin->powerTicks, 400);  // reset leaves the count alone
}

TEST_F(PlayerTest, ADeadPenguinDoesNothing) {
    penguin->dead = true;
    steer("L");
    expectAt(179, 188);
}

}  // namespace
