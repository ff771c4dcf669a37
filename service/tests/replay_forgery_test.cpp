// The service's own run of a replay decides: a genuine game is recorded as
// verified, and every forgery is answered as a tampered form is and kept for
// the operator with the reason, off every board.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "protocol/form_text.h"
#include "protocol/score_protocol.h"
#include "service/members/member_rules.h"
#include "service/scores/replay_verifier.h"
#include "service/scores/score_desk.h"
#include "service/tests/service_test_support.h"
#include "tests/fresh_start.h"
#include "world/counter_display.h"
#include "world/random_generator.h"
#include "world/replay.h"
#include "world/world.h"

namespace service {

namespace {

using namespace servicetest;

// One hour into day 20000, so the competition below, given day 20000 - 2 = 19998, has already
// begun when the forms arrive.
constexpr std::int64_t Now = 20000 * SecondsPerDay + 3600;

// A game played on the game's own rules: the penguin eats its way left, then
// stands until the butterflies have caught it four times.
PlayedGame playGame(std::uint32_t seed) {
    return playToTheEnd(seed, [](World& world) {
        headless::setKeyHeld(platform::Key::Left, true);
        for (int tick = 0; tick < 120; ++tick) world.tick();
    });
}

// The replay as the form carries it: packed, then encoded as text. The oversized replay below
// skips packReplay and encodes its own compressed bytes.
std::string formText(const Replay& replay) {
    return encodeFormBytes(packReplay(replay));
}

// Members are built in the order declared, so the desk comes after the storage, hasher, settings,
// competition and verifier it is given.
class ReplayForgeryTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings.scrambleKey = DefaultKey;
        // Both members share one password, so a form with only its address changed still logs in
        // and is judged on its replay.
        for (const char* email : {"spelare@example.se", "annan@example.se"})
            ASSERT_TRUE(storage->addMember(email, email, hasher.hash("hemligt"), std::nullopt, 0));
        // The forgeries are made from this game, so an empty one, or one without a score, would
        // leave them nothing to falsify.
        genuine = playGame(23);
        ASSERT_TRUE(genuine.replay.tickCount > 0 && genuine.score > 0);
    }

    std::string send(const GameFields& fields) { return desk.receive(fields.body(), "127.0.0.1", Now).body; }
    // The address and password stay at the defaults of GameFields, which are those of the first
    // member.
    GameFields genuineForm() const {
        return {.score = genuine.score, .elapsedMs = genuine.elapsedMs, .replay = formText(genuine.replay)};
    }

    SqliteDatabase database;
    std::unique_ptr<Storage> storage = openStorage(database.address());
    PasswordHasher hasher{testHashCost()};
    ServiceSettings settings;  // unverified scores are kept off, as by default
    Competition competition{Now / SecondsPerDay - 2};
    ProcessReplayVerifier verifier{FROSTO_REPLAY_CHECK, 2, std::chrono::seconds(20)};
    ScoreDesk desk{*storage, hasher, settings, competition, verifier};
    PlayedGame genuine;
};

TEST_F(ReplayForgeryTest, AGenuineGameIsRecordedAsVerified) {
    EXPECT_EQ(send(genuineForm()), "0")
        << (storage->suspectForms(1).empty() ? "" : storage->suspectForms(1)[0].reason);
    const auto board = storage->bestScores(0, Now + 1, 10, false);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].value, genuine.score);
    EXPECT_TRUE(board[0].verified);
    EXPECT_NE(board[0].replayId, 0);
}

// A build of the first replay format (no ticket; space and both keys of a pair kept)
// still registers verified, and its replay is kept as it came, for /repris/ID and the
// game page that plays it.
TEST_F(ReplayForgeryTest, AGameFromABuildOfTheFirstReplayFormatIsVerified) {
    std::ifstream in(std::string(FROSTO_SOURCE_DIR) + "/tests/fixtures/replay_format1.frrp",
                     std::ios::binary);
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(send({.score = 45, .elapsedMs = 5495 * MsPerTick + 5441, .replay = encodeFormBytes(file)}), "0")
        << (storage->suspectForms(1).empty() ? "" : storage->suspectForms(1)[0].reason);
    const auto board = storage->allTimeBests(10, false);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_TRUE(board[0].verified);
    EXPECT_TRUE(board[0].ownSeed);
    EXPECT_EQ(board[0].level, 1);
    EXPECT_EQ(storage->scoreReplay(board[0].replayId), encodeFormBytes(file));
}

TEST_F(ReplayForgeryTest, EveryForgeryIsKeptOffTheBoardsWithItsReason) {
    ASSERT_EQ(send(genuineForm()), "0");  // the member's own game, the one the second forgery copies

    Replay cut = genuine.replay;
    cut.runs.resize(cut.runs.size() / 2);
    cut.tickCount = 0;
    for (const KeyRun& run : cut.runs) cut.tickCount += run.ticks;
    cut.endChecksum = 0;  // as a game left during play sends it
    Replay random;
    seedRandom(99);
    for (int i = 0; i < 300; ++i) {
        const auto keys = static_cast<std::uint8_t>(1 << (nextRandom() % 4));
        if (random.runs.empty() || random.runs.back().keys != keys) random.runs.push_back({keys, 0u});
        const auto ticks = static_cast<std::uint32_t>(5 + nextRandom() % 30);
        random.runs.back().ticks += ticks;
        random.tickCount += ticks;
    }
    Replay otherSeed = genuine.replay;
    otherSeed.seed += 1;
    Replay otherRules = genuine.replay;
    otherRules.rulesVersion = RulesVersion + 1;
    // The genuine keys with another end picture, and with a run of keys after the game ended.
    Replay otherEnd = genuine.replay;
    otherEnd.endChecksum ^= 1;
    Replay playedOn = genuine.replay;
    for (int tick = 0; tick < 50; ++tick) playedOn.record(ReplayKeys::Up);
    Replay tenHours;
    tenHours.runs = {{0, 10 * 60 * 60 * 50}};
    tenHours.tickCount = tenHours.runs[0].ticks;
    // Five megabytes of zeros, a few kilobytes packed: past what a replay may inflate to.
    const std::string bomb = encodeFormBytes(platform::compressBytes(std::vector<std::uint8_t>(5u << 20, 0)));
    ASSERT_LE(bomb.size(), MaxReplayFieldLength);

    GameFields raised = genuineForm();
    raised.score += 5;
    GameFields another = genuineForm();
    another.email = "annan@example.se";
    const struct {
        const char* what;
        GameFields form;
        const char* reason;
    } cases[] = {
        {"no replay",
         {.score = genuine.score, .elapsedMs = genuine.elapsedMs},
         "unverified: the form has no replay"},
        {"another member's game", another, "replay: the game of another member"},
        {"the score raised by 5", raised, "replay: the replay's game ends with"},
        {"cut short",
         {.score = genuine.score, .elapsedMs = genuine.elapsedMs, .replay = formText(cut)},
         "replay: the replay's game ends with"},
        {"random keys",
         {.score = 5000, .elapsedMs = 200000, .replay = formText(random)},
         "replay: the replay"},
        {"another seed",
         {.score = genuine.score, .elapsedMs = genuine.elapsedMs, .replay = formText(otherSeed)},
         "replay: the replay"},
        {"another end picture",
         {.score = genuine.score, .elapsedMs = genuine.elapsedMs, .replay = formText(otherEnd)},
         "replay: the replay's game does not end on the picture it names"},
        {"keys after the game ended",
         {.score = genuine.score, .elapsedMs = genuine.elapsedMs + 1000, .replay = formText(playedOn)},
         "replay: the replay goes on after its game has ended"},
        {"unknown rules",
         {.score = genuine.score, .elapsedMs = genuine.elapsedMs, .replay = formText(otherRules)},
         "replay: the replay was played under rules this service does not know"},
        {"a zip bomb",
         {.score = genuine.score, .elapsedMs = genuine.elapsedMs, .replay = bomb},
         "replay: the replay file is damaged or inflates past its bound"},
        {"ten hours",
         {.score = genuine.score, .elapsedMs = 36000000, .replay = formText(tenHours)},
         "replay: the replay is longer than allowed"},
        {"the playing time",
         {.score = genuine.score, .elapsedMs = genuine.elapsedMs * 2, .replay = formText(genuine.replay)},
         "replay: a playing time of"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(send(c.form), std::to_string(StatusNotRecorded)) << c.what;
        const auto kept = storage->suspectForms(100);
        ASSERT_FALSE(kept.empty()) << c.what;
        EXPECT_EQ(kept.back().reason.rfind(c.reason, 0), 0u) << c.what << ": " << kept.back().reason;
    }
    // The member's own game, and nothing else, on the boards.
    const auto board = storage->bestScores(0, Now + 1, 10, true);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].email, "spelare@example.se");
    EXPECT_EQ(board[0].value, genuine.score);
    // What the operator keeps: the replay with its reason.
    EXPECT_FALSE(storage->suspectForms(100).back().replay.empty());
}

}  // namespace

}  // namespace service
