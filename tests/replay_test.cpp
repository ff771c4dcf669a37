// Recorded games played back: a game is fixed by its seed and the keys held in
// every tick. Each fixture in tests/fixtures/replay_*.txt holds the input and the
// state hashes, the end of the game and frame checksums that it must give.
//
// After a deliberate change of the rules, re-record the expectations with
//   FROSTO_RECORD_REPLAYS=1 build/game/tests/frosto_tests --gtest_filter='*Replay*'
// and review the new "final" lines before committing them. Regenerated art changes
// only the frame checksums: their test skips, naming this command, until re-recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <span>
#include <sstream>

#include "game_test_support.h"
#include "graphics/resource_ids.h"
#include "tests/fresh_start.h"
#include "tests/replay_fixture.h"

namespace {

constexpr int StateEvery = 250;  // ticks between state hashes
constexpr int FrameEvery = 100;  // frames between frame checksums

// FNV-1a over every picture and the palette the game draws with.
std::uint32_t artFingerprint() {
    StateHash h;
    std::vector<std::pair<platform::ResourceType, int>> names = {
        {platform::ResourceType::Bitmap, PaletteBitmapId}};
    std::vector<int> pictures = {BackgroundPicture, DotPicture, PillPicture, GameOverPicture};
    for (const auto& set :
         {std::span<const int>(DigitPictures), std::span<const int>(PenguinPictures),
          std::span<const int>(ButterflyPictures), std::span<const int>(CourseBannerPictures)})
        pictures.insert(pictures.end(), set.begin(), set.end());
    std::sort(pictures.begin(), pictures.end());  // the fingerprint reads them in number order
    for (const int id : pictures) names.emplace_back(platform::ResourceType::RcData, id);
    for (const auto& [type, id] : names) {
        platform::ResourceBytes bytes;
        if (platform::findResource(type, platform::ResourceName::number(id), bytes) !=
            platform::ResourceLookup::Found)
            continue;
        for (std::size_t i = 0; i < bytes.size; ++i) h.add(bytes.data[i]);
    }
    return h.hash();
}

std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", value);
    return text;
}

// Plays the input on a fresh World: two ticks per frame, each frame drawn.
FixtureGame play(const FixtureGame& input) {
    startFresh();
    FixtureGame result;
    World world;
    if (!world.assembled) return result;
    world.useSeed(input.seed);
    frameSurface->initialise();
    int tick = 0;
    std::size_t frame = 0;
    for (const FixtureRun& run : input.runs) {
        holdKeys(run.keys);
        for (int i = 0; i < run.ticks; ++i) {
            world.tick();
            ++tick;
            if (tick % StateEvery == 0) result.states.emplace_back(tick, worldStateHash(world));
            if (tick % 2 != 0) continue;
            // Every frame is composed, since drawing moves the blinking; only the sampled
            // ones are shown, which is what costs the time.
            if (frame % FrameEvery == 0) {
                world.render(nullptr);
                result.frames.emplace_back(frame, headless::frameChecksum(headless::presentCount() - 1));
            } else {
                world.compose();
            }
            ++frame;
        }
    }
    result.final =
        "ticks=" + std::to_string(tick) + " score=" + std::to_string(scoreDisplay->value()) +
        " level=" + std::to_string(levelDisplay->value()) +
        " lives=" + std::to_string(livesDisplay->value()) + " dots=" + std::to_string(dots.count()) +
        " pills=" + std::to_string(pills.count()) + " butterflies=" + std::to_string(butterflies.count()) +
        " gameover=" + std::to_string(world.gameOver ? 1 : 0) + " hash=" + hex(worldStateHash(world));
    result.art = artFingerprint();
    result.recorded = world.replay;
    return result;
}

void writeReplay(const std::string& path, const FixtureGame& input, const FixtureGame& result) {
    std::ofstream out(path);
    out << input.header << "# recorded expectations, see tests/replay_test.cpp\n";
    for (const auto& [tick, hash] : result.states) out << "state " << tick << " " << hex(hash) << "\n";
    out << "final " << result.final << "\n";
    out << "art " << hex(result.art) << "\n";
    for (const auto& [frame, hash] : result.frames) out << "frame " << frame << " " << hex(hash) << "\n";
}

class ReplayTest : public GameTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(readFixture(fixturePath(GetParam()), input)) << fixturePath(GetParam());
        result = play(input);
        if (std::getenv("FROSTO_RECORD_REPLAYS") != nullptr) {
            writeReplay(fixturePath(GetParam()), input, result);
            input = FixtureGame{};
            readFixture(fixturePath(GetParam()), input);
        }
    }
    FixtureGame input;
    FixtureGame result;
};

TEST_P(ReplayTest, GivesTheRecordedStateHashesAndEnd) {
    ASSERT_FALSE(input.states.empty()) << "no expectations recorded yet";
    EXPECT_EQ(result.states, input.states);
    EXPECT_EQ(result.final, input.final);
}

TEST_P(ReplayTest, GivesTheRecordedFrames) {
    if (result.art != input.art) {
        GTEST_SKIP() << "the art has changed since this replay was recorded; re-record its frames with "
                        "FROSTO_RECORD_REPLAYS=1 frosto_tests --gtest_filter='*Replay*'";
    }
    ASSERT_FALSE(input.frames.empty());
    EXPECT_EQ(result.frames, input.frames);
}

TEST_P(ReplayTest, GivesTheSameResultEveryTimeItIsPlayed) {
    const FixtureGame again = play(input);
    EXPECT_EQ(again.states, result.states);
    EXPECT_EQ(again.frames, result.frames);
    EXPECT_EQ(again.final, result.final);
}

// The game the World recorded, played from its own record, is the same game.
TEST_P(ReplayTest, ItsRecordingPlaysTheSameGame) {
    const Replay& recorded = result.recorded;
    EXPECT_EQ(recorded.seed, input.seed);
    startFresh();
    World world;
    ASSERT_TRUE(world.assembled);
    world.useSeed(recorded.seed);
    for (ReplayCursor cursor(recorded); !cursor.atEnd();) {
        const std::uint8_t keys = cursor.next();
        std::string held;
        for (const auto& [bit, letter] : {std::pair{ReplayKeys::Left, 'L'},
                                          {ReplayKeys::Right, 'R'},
                                          {ReplayKeys::Up, 'U'},
                                          {ReplayKeys::Down, 'D'},
                                          {ReplayKeys::Space, 'S'}})
            if ((keys & bit) != 0) held += letter;
        holdKeys(held);
        world.tick();
    }
    EXPECT_EQ(world.replay, recorded);
    EXPECT_EQ(world.gameOver, result.final.find("gameover=1") != std::string::npos);
    if (world.gameOver) {
        EXPECT_NE(recorded.endChecksum, 0u);
    }
    EXPECT_EQ(" hash=" + hex(worldStateHash(world)), result.final.substr(result.final.find(" hash=")));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReplayTest, ::testing::Values("corridors", "greedy", "hunter"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
