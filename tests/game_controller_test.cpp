#include <gtest/gtest.h>

#include "app/game_controller.h"
#include "game_test_support.h"
#include "graphics/resource_ids.h"

namespace {

class GameControllerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        controller = std::make_unique<GameController>();
        gameController = controller.get();
    }
    void frames(int n, const std::string& keys = "") {
        holdKeys(keys);
        for (int i = 0; i < n; ++i) controller->runFrame(nullptr);
    }
    void startGame() {
        controller->newGameRequested = true;
        frames(1);
    }
    World& world() { return *controller->world; }

    std::unique_ptr<GameController> controller;
};

TEST_F(GameControllerTest, TheProgramOpensOnAFinishedGameThatIsDrawnButDoesNotMove) {
    EXPECT_FALSE(controller->busy);
    ASSERT_TRUE(controller->world);
    EXPECT_TRUE(world().gameOver);
    EXPECT_FALSE(controller->gameOverSeen);
    const std::uint32_t opening = worldStateHash(world());
    frames(1);
    EXPECT_EQ(headless::presentCount(), 0u);  // frame 0 is never drawn
    EXPECT_TRUE(controller->gameOverSeen);
    frames(3, "L");
    EXPECT_EQ(headless::presentCount(), 3u);
    EXPECT_EQ(headless::frameChecksum(1), headless::frameChecksum(2));
    EXPECT_EQ(worldStateHash(world()), opening);
    EXPECT_EQ(butterflies.count(), 0);
    EXPECT_EQ(soundsWithId(StartJingle), 0u);
    EXPECT_EQ(controller->clock.frameCount, 4u);
}

TEST_F(GameControllerTest, FramesComeEvery40MillisecondsAndEveryOneButTheFirstIsDrawn) {
    startGame();
    const std::uint32_t first = headless::clock();
    frames(10);
    EXPECT_EQ(headless::presentCount(), 10u);
    const std::uint32_t elapsed = headless::clock() - first;
    EXPECT_GE(elapsed, 400u);
    EXPECT_LT(elapsed, 440u);
}

TEST_F(GameControllerTest, ANewGameWhileTheGameIsOverStartsPlayAtTheNextFrameWhichIsNotDrawn) {
    frames(3);
    const std::size_t drawn = headless::presentCount();
    tamperDetected = true;
    startGame();
    EXPECT_FALSE(controller->newGameRequested);
    EXPECT_FALSE(controller->gameOverSeen);
    EXPECT_FALSE(world().gameOver);
    EXPECT_FALSE(tamperDetected);
    EXPECT_EQ(headless::presentCount(), drawn);
    EXPECT_EQ(controller->clock.frameCount, 1u);
    EXPECT_EQ(butterflies.count(), 2);  // released in the frame's two ticks
    EXPECT_EQ(soundsWithId(StartJingle), 1u);
    frames(1);
    EXPECT_EQ(headless::presentCount(), drawn + 1);
}

TEST_F(GameControllerTest, ANewGameMidPlayReplacesEverything) {
    startGame();
    frames(100, "L");
    frames(40, "D");
    ASSERT_GE(scoreDisplay->value(), 45);
    ASSERT_TRUE(player->powered);
    livesDisplay->add(-2);
    const std::uint32_t playedFrames = controller->clock.frameCount;
    ASSERT_GT(playedFrames, 100u);
    startGame();
    EXPECT_EQ(controller->clock.frameCount, 1u);
    EXPECT_EQ(scoreDisplay->value(), 5);  // the dot under the start, eaten in the first tick
    EXPECT_EQ(levelDisplay->value(), 1);
    EXPECT_EQ(livesDisplay->value(), 3);
    EXPECT_EQ(world().extraLifeCount.value(), 0);
    EXPECT_FALSE(player->powered);
    EXPECT_EQ(dots.count(), 97);
    EXPECT_EQ(pills.count(), 4);
    EXPECT_EQ(butterflies.count(), 2);
    EXPECT_EQ(allObjects.count(), 97 + 4 + 1 + 2);
}

TEST_F(GameControllerTest, AFrameEnteredWhileBusyIsDroppedWithADebugLine) {
    frames(2);
    const std::uint32_t frameCount = controller->clock.frameCount;
    const std::size_t drawn = headless::presentCount();
    controller->busy = true;
    controller->newGameRequested = true;
    controller->runFrame(nullptr);
    EXPECT_EQ(controller->clock.frameCount, frameCount);
    EXPECT_EQ(headless::presentCount(), drawn);
    EXPECT_TRUE(world().gameOver);  // the request waits for a frame that may run
    ASSERT_FALSE(headless::debugLines().empty());
    controller->busy = false;
    frames(1);
    EXPECT_FALSE(world().gameOver);
}

// What a World that could not be built (memory exhausted) leaves behind: no World,
// nothing drawn through the pointers, and the next frame builds one again.
TEST_F(GameControllerTest, AFrameWithoutAWorldBuildsOneAgainAsTheGameItWasToBe) {
    frames(2);
    controller->world.reset();
    EXPECT_EQ(frameSurface, nullptr);
    EXPECT_EQ(scoreDisplay, nullptr);
    EXPECT_EQ(player, nullptr);
    frames(1);
    ASSERT_TRUE(controller->world);
    EXPECT_TRUE(world().gameOver);  // the program was showing a finished game
    EXPECT_EQ(controller->clock.frameCount, 1u);
    EXPECT_EQ(allObjects.count(), 103);

    controller->world.reset();
    controller->newGameRequested = true;
    frames(1);
    ASSERT_TRUE(controller->world);
    EXPECT_FALSE(world().gameOver);
    EXPECT_FALSE(controller->newGameRequested);
    EXPECT_EQ(butterflies.count(), 2);
}

// A whole game on the headless backend, tick by tick through the controller: dots,
// a pill, a butterfly eaten, four times caught, game over under the banner.
TEST_F(GameControllerTest, AScriptedGameFromTheFirstTickToGameOver) {
    startGame();
    seedRandom(4711);  // nothing has drawn from it yet: the butterflies are all still waiting
    // Left along y = 188 eats the row of dots at y = 191.
    frames(70, "L");
    EXPECT_EQ(player->position.x, 39.0f);
    EXPECT_EQ(scoreDisplay->value(), 8 * 5);
    // Down to the bottom-left pill, eating (37, 210) on the way.
    frames(20, "D");
    EXPECT_TRUE(player->powered);
    EXPECT_EQ(soundsWithId(EatSound), 1u);
    EXPECT_EQ(pills.count(), 3);
    const std::int32_t beforeButterfly = scoreDisplay->value();

    // A butterfly that flies into the powered penguin is eaten.
    bringOut(*membersOf<Butterfly>(butterflies).back(), player->position.x, player->position.y - 4);
    frames(1);
    EXPECT_EQ(scoreDisplay->value(), beforeButterfly + 100);
    EXPECT_EQ(soundsWithId(EatSound), 2u);
    EXPECT_EQ(butterflies.count(), 2);  // replaced in the same tick

    // The power runs out.
    player->powerTicks = 1;
    frames(1);
    ASSERT_FALSE(player->powered);

    // Caught four times: three spare lives, then the end.
    for (int caught = 1; caught <= 4; ++caught) {
        SCOPED_TRACE(caught);
        const std::size_t deathsBefore = soundsWithId(DeathSound);
        const std::size_t drawnBefore = headless::presentCount();
        Butterfly* catcher = membersOf<Butterfly>(butterflies).front();
        bringOut(*catcher, player->position.x, player->position.y);
        const std::uint32_t before = headless::clock();
        frames(1);
        EXPECT_EQ(soundsWithId(DeathSound), deathsBefore + 1);
        for (const auto& sound : headless::sounds()) {
            if (sound.id == DeathSound) {
                EXPECT_EQ(sound.mode, platform::SoundMode::ToEnd);
            }
        }
        // The sound held the game; afterwards the frame count was set to where time had got to.
        EXPECT_GE(headless::clock() - before, 1000u);
        const std::uint32_t dueFrame = (headless::clock() - controller->clock.clockBase) / 40;
        EXPECT_GE(controller->clock.frameCount, dueFrame);
        EXPECT_LE(controller->clock.frameCount, dueFrame + 1);
        EXPECT_EQ(headless::presentCount(), drawnBefore + 1);
        if (caught < 4) {
            EXPECT_FALSE(world().gameOver);
            EXPECT_EQ(livesDisplay->value(), 3 - caught);
            EXPECT_EQ(player->position.x, 179.0f);
            EXPECT_EQ(butterflies.count(), 1);  // the lost life cleared them; the second tick let one out
            // No catch-up: the next frame is on time and drawn.
            frames(1);
            EXPECT_EQ(headless::presentCount(), drawnBefore + 2);
        }
    }
    EXPECT_TRUE(world().gameOver);
    EXPECT_TRUE(controller->gameOverSeen);
    EXPECT_TRUE(player->caught);

    // The last picture stays, under the banner, frame after frame.
    frames(3, "R");
    const std::size_t last = headless::presentCount() - 1;
    EXPECT_EQ(headless::frameChecksum(last), headless::frameChecksum(last - 1));
    EXPECT_TRUE(frameShows(*world().gameOverBanner, 100, 63));
    EXPECT_FALSE(frameShows(*player->sprite, 179 - 12, 188 - 12));  // the catcher sits on it
}

TEST_F(GameControllerTest, ClearingALevelBringsBack98DotsFourPillsAndOneMoreButterfly) {
    startGame();
    for (ObjectList* list : {&dots, &pills})
        for (Actor* actor : membersOf<Actor>(*list)) actor->dead = true;
    frames(1);
    EXPECT_EQ(levelDisplay->value(), 2);
    EXPECT_EQ(dots.count(), 97);  // the second tick ate the dot under the start again
    EXPECT_EQ(pills.count(), 4);
    EXPECT_EQ(butterflies.count(), 1);
    frames(1);
    EXPECT_EQ(butterflies.count(), 3);
    frames(5);
    EXPECT_EQ(butterflies.count(), 3);
    EXPECT_TRUE(frameShows(*world().courseBanners[0], 58, 260));
}

}  // namespace
