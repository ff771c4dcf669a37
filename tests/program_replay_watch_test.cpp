// Watching a replay: the whole program on the headless backend plays a recorded
// game through its own keyboard, at the frame rate, and stays on its last frame;
// a new game, F1 and the registration leave it alone meanwhile.
#include <gtest/gtest.h>

#include "graphics/resource_ids.h"
#include "program_test_support.h"
#include "tests/fresh_start.h"
#include "world/replay.h"

namespace {

// A game recorded as the program records every game: the penguin steps right
// and then waits for the butterflies.
Replay recordedGame() {
    World world;
    if (!world.assembled) return {};
    world.useSeed(4242);
    for (int tick = 0; tick < 30000 && !world.gameOver; ++tick) {
        headless::setKeyHeld(platform::Key::Right, tick < 60);
        world.tick();
    }
    return world.replay;
}

TEST_F(ProgramTest, AWatchedReplayPlaysItsGameToItsLastFrameAndNothingChangesIt) {
    const Replay replay = recordedGame();
    ASSERT_NE(replay.endChecksum, 0u) << "the recorded game did not end";
    startFresh();
    watchedReplay = replay;
    // The frames it takes at two ticks a frame, and a few to spare.
    const std::size_t playing = replay.tickCount / 2 + 10;

    bool endedOnItsLastTick = false;
    bool greyedWhileWatched = false;
    std::uint32_t shownChecksum = 0;
    ProgramScript script;
    script
        .then(20,
              [] {
                  // Keys held meanwhile are not the replay's: they must not steer it.
                  headless::setKeyHeld(platform::Key::Left, true);
                  headless::postCommand(NewGame);
                  headless::pressKey(platform::Key::F1);
              })
        .then(5,
              [&] {
                  greyedWhileWatched =
                      !headless::menuCommandEnabled(NewGame) && !headless::menuCommandEnabled(RegisterScore);
                  headless::postCommand(RegisterScore);
              })
        .then(playing,
              [&] {
                  const World& world = *gameController->world;
                  endedOnItsLastTick = world.gameOver && world.replay == replay;
                  const headless::PresentedFrame& shown = headless::lastFrame();
                  shownChecksum = pictureChecksum(shown.indices.data(), shown.width, FrameWidth, FrameHeight);
                  headless::postCommand(RegisterScore);
                  headless::postCommand(NewGame);
              })
        .then(5, [] { headless::postCloseRequest(); });
    EXPECT_EQ(run(script), 0);
    EXPECT_TRUE(endedOnItsLastTick);
    EXPECT_TRUE(greyedWhileWatched);
    EXPECT_EQ(shownChecksum, replay.endChecksum);
    EXPECT_EQ(dialogsOf(LoginTemplate), 0u);
    EXPECT_EQ(dialogsOf(RegisterPromptTemplate), 0u);
    EXPECT_FALSE(headless::sounds().empty());
}

}  // namespace
