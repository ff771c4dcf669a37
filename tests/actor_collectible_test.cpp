/*
 * Puts dots and pills on or near a penguin standing at (179, 188), calls their update() and reads
 * the dead flag, the score, the power count and the recorded sounds. The collectibles are not
 * handed the penguin or the score; they reach both through the process-wide pointers that
 * ActorStageTest::SetUp() sets, so that must run first.
 */
#include <gtest/gtest.h>

#include "actor_stage.h"
#include "graphics/resource_ids.h"

namespace {

class CollectibleTest : public ActorStageTest {
protected:
    void SetUp() override {
        ActorStageTest::SetUp();
        placePenguin(179, 188);  // box (169, 178)-(189, 198)
    }
};

// The margins are lopsided: horizontally -8 to 9 is eaten, while -8.5 and 10 are not; vertically
// it is -9 to 9.
TEST_F(CollectibleTest, ADotIsEatenWithinTheMarginsAroundThePenguinsCentre) {
    struct Case {
        float dx, dy;
        bool eaten;
    };
    const Case cases[] = {
        {-8, 0, true}, {-9, 0, false}, {9, 0, true},  {10, 0, false}, {0, -9, true},     {0, -10, false},
        {0, 9, true},  {0, 10, false}, {-8, 9, true}, {9, -9, true},  {-8.5f, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        // One score display serves all rows, so it is cleared to show 5 or 0 for this dot alone.
        score->set(0);
        Dot dot(dotPicture.get(), surface.get(), 179 + c.dx, 188 + c.dy);
        dot.update();
        EXPECT_EQ(dot.dead, c.eaten);
        EXPECT_EQ(score->value(), c.eaten ? 5 : 0);
    }
    EXPECT_TRUE(headless::sounds().empty());  // dots are eaten in silence
}

TEST_F(CollectibleTest, ADotAndAPillUnderThePenguinAreBothTaken) {
    Dot dot(dotPicture.get(), surface.get(), 180, 190);
    PowerPill pill(pillPicture.get(), surface.get(), 178, 186);
    dot.update();
    pill.update();
    EXPECT_TRUE(dot.dead);
    EXPECT_TRUE(pill.dead);
    EXPECT_EQ(score->value(), 5);  // the pill adds nothing
    EXPECT_TRUE(penguin->powered);
    EXPECT_EQ(penguin->powerTicks, Player::PowerDuration);
    ASSERT_EQ(headless::sounds().size(), 1u);
    EXPECT_EQ(headless::sounds()[0].id, EatSound);
    EXPECT_EQ(headless::sounds()[0].mode, platform::SoundMode::Async);
}

TEST_F(CollectibleTest, APillTakenDuringPowerRestartsTheCountAndSoundsAgain) {
    penguin->powerUp();
    for (int i = 0; i < 100; ++i) steer("");
    ASSERT_EQ(penguin->powerTicks, 300);
    PowerPill pill(pillPicture.get(), surface.get(), 179, 188);
    pill.update();
    EXPECT_EQ(penguin->powerTicks, 400);
    EXPECT_EQ(soundsWithId(EatSound), 1u);
}

TEST_F(CollectibleTest, ATakenOrUnreachableCollectibleNeverScoresOrSoundsAgain) {
    Dot dot(dotPicture.get(), surface.get(), 179, 188);
    PowerPill pill(pillPicture.get(), surface.get(), 179, 188);
    dot.update();
    pill.update();
    dot.update();  // still under the penguin, already dead
    pill.update();
    EXPECT_EQ(score->value(), 5);
    EXPECT_EQ(soundsWithId(EatSound), 1u);

    Dot other(dotPicture.get(), surface.get(), 179, 188);
    // The dot lies right under the penguin, so only the dead flag can keep it from being eaten.
    penguin->dead = true;
    other.update();
    EXPECT_FALSE(other.dead);
    EXPECT_EQ(score->value(), 5);
}

}  // namespace
