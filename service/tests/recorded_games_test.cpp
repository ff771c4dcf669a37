// Whole games sent to the real service as the game sends them: the recorded
// fixture games and a long game of restless keys, each played on the game's own
// rules to its end and registered through the game's submission code. Each is
// verified, on the board with its score, and its replay downloaded from there
// plays the same game again, to the same last picture.
#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "online/replay_file.h"
#include "service/members/member_rules.h"
#include "service/scores/replay_verifier.h"
#include "service/tests/game_player.h"
#include "tests/fresh_start.h"
#include "tests/game_test_support.h"
#include "tests/replay_fixture.h"
#include "world/replay_player.h"

namespace service {

namespace {

using namespace servicetest;

constexpr const char* MemberEmail = "spelare@example.se";
constexpr const char* MemberPassword = "hemligt";

// Plays the runs of keys from the seed, then stands until the butterflies have
// taken the last life.
PlayedGame playRuns(std::uint32_t seed, const std::vector<FixtureRun>& runs) {
    return playToTheEnd(seed, [&](World& world) {
        for (const FixtureRun& run : runs) {
            holdKeys(run.keys);
            for (int tick = 0; tick < run.ticks && !world.gameOver; ++tick) world.tick();
        }
    });
}

PlayedGame fixtureGame(const std::string& name) {
    FixtureGame fixture;
    if (!readFixture(fixturePath(name), fixture)) return {};
    return playRuns(fixture.seed, fixture.runs);
}

// A restless player: another direction every few ticks, for as long as the game lasts.
constexpr std::uint32_t RestlessSeed = 31;  // a long game, for a player without a plan
PlayedGame restlessGame() {
    std::minstd_rand draw(RestlessSeed);
    std::vector<FixtureRun> runs;
    const char* directions[] = {"L", "R", "U", "D"};
    while (runs.size() < 20000) {
        const std::string keys = directions[draw() % 4];
        if (runs.empty() || runs.back().keys != keys)
            runs.push_back({3 + static_cast<int>(draw() % 38), keys});
    }
    return playRuns(RestlessSeed, runs);
}

class RecordedGamesTest : public GamePlayerTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        GamePlayerTest::SetUp();
        const PasswordHasher hasher(testHashCost());
        ASSERT_TRUE(openStorage(database.address())
                        ->addMember(MemberEmail, emailKey(MemberEmail), hasher.hash(MemberPassword),
                                    std::nullopt, 0));
        service = std::make_unique<ServiceProcess>(std::map<std::string, std::string>{
            {"FROSTO_SERVICE_DATABASE", database.address()}, {"FROSTO_UNVERIFIED_SCORES", "no"}});
        ASSERT_NE(service->port(), 0) << service->log();
    }

    // Registers the game as the login dialog does once the player has typed in.
    // The game is played first: playing starts afresh, and the settings with it.
    SubmitResult registerGame(const PlayedGame& game) {
        registerWith(*service);
        std::snprintf(scoreRecord.email, sizeof scoreRecord.email, "%s", MemberEmail);
        std::snprintf(scoreRecord.password, sizeof scoreRecord.password, "%s", MemberPassword);
        scoreRecord.score = game.score;
        scoreRecord.elapsedMs = game.elapsedMs;
        scoreRecord.replay = replayFormValue(game.replay);
        return submitScore(scoreRecord);
    }

    SqliteDatabase database;
    std::unique_ptr<ServiceProcess> service;
};

TEST_P(RecordedGamesTest, IsVerifiedShownOnTheBoardAndItsDownloadPlaysTheSameGame) {
    const std::string name = GetParam();
    const PlayedGame game = name == "restless" ? restlessGame() : fixtureGame(name);
    ASSERT_GT(game.score, 0) << name;
    ASSERT_NE(game.replay.endChecksum, 0u) << "the game did not end";
    if (name == "restless") {
        EXPECT_GT(game.replay.tickCount, 3u * 60 * 50) << "not a long game";
    }

    EXPECT_EQ(registerGame(game), SubmitResult::Accepted) << scoreRecord.status << " " << service->log();
    EXPECT_LE(scoreRecord.replay.size(), MaxReplayFieldLength);
    // The replay's size on the wire (in the test's XML report, --gtest_output=xml).
    RecordProperty("ticks", static_cast<int>(game.replay.tickCount));
    RecordProperty("form_chars", static_cast<int>(scoreRecord.replay.size()));
    const auto storage = openStorage(database.address());
    EXPECT_TRUE(storage->suspectForms(10).empty()) << storage->suspectForms(10)[0].reason;
    const auto verified = storage->allTimeBests(10, false);
    ASSERT_EQ(verified.size(), 1u);
    EXPECT_EQ(verified[0].value, game.score);

    auto client = service->client();
    const auto board = client.Get("/");
    ASSERT_TRUE(board);
    EXPECT_TRUE(std::regex_search(board->body, firstBoardRow("spe…e@example.se", game.score, game.level, 1)))
        << board->body;

    Replay downloaded;
    ReplayOutcome again;
    ASSERT_TRUE(downloadAndPlayAgain(client, 1, downloaded, again));
    EXPECT_TRUE(downloaded == game.replay);
    EXPECT_TRUE(again.ended);
    EXPECT_EQ(again.score, game.score);
    EXPECT_EQ(again.endChecksum, game.replay.endChecksum);
}

INSTANTIATE_TEST_SUITE_P(Games, RecordedGamesTest,
                         ::testing::Values("corridors", "greedy", "hunter", "restless"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace service
