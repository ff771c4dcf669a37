// The sound device opens and closes beside the game, never in its way: a recorded
// game of two minutes with every kind of sound, played by the whole program on a
// sound device that takes 50 ms to close, keeps its pictures 40 ms apart.
#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/resource_ids.h"
#include "program_test_support.h"
#include "tests/fresh_start.h"
#include "tests/game_test_support.h"
#include "tests/replay_fixture.h"

namespace {

// The hunter's game: it eats pills and butterflies and is caught four times.
Replay huntersGame() {
    FixtureGame input;
    if (!readFixture(fixturePath("hunter"), input)) return {};
    World world;
    if (!world.assembled) return {};
    world.useSeed(input.seed);
    for (const FixtureRun& run : input.runs) {
        holdKeys(run.keys);
        for (int tick = 0; tick < run.ticks; ++tick) world.tick();
    }
    return world.replay;
}

TEST_F(ProgramTest, ASoundDeviceSlowToCloseCostsNoPicture) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build has no threads; its sounds are the browser's";
#endif
    const Replay replay = huntersGame();
    ASSERT_NE(replay.endChecksum, 0u) << "the recorded game did not end";
    startFresh();
    headless::useSoundDevice(50);
    watchedReplay = replay;
    ProgramScript script;
    script.then(replay.tickCount / 2 + 10, [] { headless::postCloseRequest(); });
    EXPECT_EQ(run(script), 0);

    // The death sound holds the game by the rules; the pictures either side of it are excepted.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> deaths;
    for (const auto& sound : headless::sounds()) {
        if (sound.mode == platform::SoundMode::ToEnd) deaths.emplace_back(sound.at, sound.at + 2000);
    }
    const auto duringDeath = [&deaths](std::uint32_t from, std::uint32_t to) {
        return std::any_of(deaths.begin(), deaths.end(),
                           [&](const auto& death) { return from < death.second && to > death.first; });
    };
    std::uint32_t longest = 0;
    std::size_t longestAt = 0;
    for (std::size_t frame = 2; frame < headless::presentCount(); ++frame) {
        const std::uint32_t from = headless::presentedAt(frame - 1);
        const std::uint32_t to = headless::presentedAt(frame);
        if (duringDeath(from, to) || to - from <= longest) continue;
        longest = to - from;
        longestAt = frame;
    }
    EXPECT_LE(longest, 45u) << "at frame " << longestAt << " of " << headless::presentCount();

    const headless::SoundDeviceRecord device = headless::soundDevice();
    EXPECT_EQ(deaths.size(), 4u);
    EXPECT_GE(std::count(device.started.begin(), device.started.end(), EatSound), 2);
    EXPECT_GT(device.closes, 4);
}

}  // namespace
