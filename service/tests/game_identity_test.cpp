// A game is known by what decides it, not by the bytes of its replay: every copy
// of a member's registered game, however it was changed, is refused and kept for
// the operator, and the game counts for the member who played it exactly once.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless.h"
#include "protocol/form_text.h"
#include "protocol/score_protocol.h"
#include "protocol/seed_ticket.h"
#include "service/scores/earlier_games.h"
#include "service/scores/replay_verifier.h"
#include "service/scores/score_desk.h"
#include "service/storage/sqlite_connection.h"
#include "service/tests/service_test_support.h"
#include "world/replay.h"
#include "world/replay_player.h"
#include "world/world.h"

namespace service {

namespace {

using namespace servicetest;

constexpr std::int64_t Now = 20000 * SecondsPerDay + 3600;

// The runs as they stand, in the first format's bytes (no ticket, any keys), packed at `level`.
std::string firstFormat(const Replay& replay, int level = Z_DEFAULT_COMPRESSION) {
    std::vector<std::uint8_t> bytes = encodeReplay(replay);
    bytes[4] = 1;
    bytes.erase(bytes.begin() + 10);  // the ticket's length, after magic, version, rules 1 and the seed
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<std::uint8_t> file(size);
    compress2(file.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), level);
    file.resize(size);
    return encodeFormBytes(file);
}

// The replay less its last `ticks`, as a game left during play sends it (no end picture).
Replay cutBy(const Replay& replay, std::uint32_t ticks) {
    Replay cut = replay;
    cut.runs.clear();
    cut.tickCount = 0;
    cut.endChecksum = 0;
    ReplayCursor cursor(replay);
    while (cut.tickCount < replay.tickCount - ticks) cut.record(cursor.next());
    return cut;
}

class GameIdentityTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings.scrambleKey = DefaultKey;
        for (const char* email : {"spelare@example.se", "annan@example.se"})
            ASSERT_TRUE(storage->addMember(email, email, hasher.hash("hemligt"), std::nullopt, 0));
        // The penguin eats its way right, then stands until the butterflies have caught it four times.
        genuine = playToTheEnd(23, [](World& world) {
            headless::setKeyHeld(platform::Key::Right, true);
            for (int tick = 0; tick < 120; ++tick) world.tick();
        });
        ASSERT_GT(genuine.replay.tickCount, 2 * OpeningTicks);
    }

    // The form for `replay` with the score and playing time its own game gives, as a thief would send it.
    GameFields formFor(const Replay& replay, const char* email) {
        startFresh();
        const ReplayOutcome outcome = playReplay(replay);
        return {.email = email,
                .score = outcome.score,
                .elapsedMs = static_cast<std::int32_t>(outcome.ticks * MsPerTick + outcome.pausedMs),
                .replay = encodeFormBytes(packReplay(replay))};
    }
    std::string send(const GameFields& fields, std::int64_t at = Now) {
        return desk.receive(fields.body(), "127.0.0.1", at).body;
    }

    SqliteDatabase database;
    std::unique_ptr<Storage> storage = openStorage(database.address());
    PasswordHasher hasher{testHashCost()};
    ServiceSettings settings;
    Competition competition{Now / SecondsPerDay - 2};
    ProcessReplayVerifier verifier{FROSTO_REPLAY_CHECK, 2, std::chrono::seconds(20)};
    ScoreDesk desk{*storage, hasher, settings, competition, verifier};
    PlayedGame genuine;
};

TEST_F(GameIdentityTest, NoCopyOfARegisteredGameScoresAgain) {
    const GameFields original{.score = genuine.score,
                              .elapsedMs = genuine.elapsedMs,
                              .replay = encodeFormBytes(packReplay(genuine.replay))};
    ASSERT_EQ(send(original), "0");
    // The game's reply was lost and it tries again: the same form, recorded once.
    ASSERT_EQ(send(original, Now + 60), "0");

    Replay spaceOnOne = genuine.replay;
    spaceOnOne.runs[1].keys |= ReplayKeys::Space;
    Replay spaceOnAll = genuine.replay;
    for (KeyRun& run : spaceOnAll.runs) run.keys |= ReplayKeys::Space;
    Replay rightAndLeft = genuine.replay;
    for (KeyRun& run : rightAndLeft.runs)
        if (run.keys == ReplayKeys::Right) run.keys |= ReplayKeys::Left;
    // Right held on after the player let go: the penguin runs on right all the same.
    Replay heldOn;
    ReplayCursor cursor(genuine.replay);
    for (std::uint32_t tick = 0; tick < genuine.replay.tickCount; ++tick) {
        const std::uint8_t keys = cursor.next();
        heldOn.record(tick < 130 ? ReplayKeys::Right : keys);
    }
    heldOn.seed = genuine.replay.seed;
    heldOn.endChecksum = genuine.replay.endChecksum;
    ASSERT_NE(heldOn.runs, genuine.replay.runs);
    ASSERT_NE(rightAndLeft.runs, genuine.replay.runs);

    const auto withFile = [&](std::string file) {
        GameFields fields = original;
        fields.email = "annan@example.se";
        fields.replay = std::move(file);
        return fields;
    };
    GameFields nextDay = original;
    GameFields oneMsMore = original;
    ++oneMsMore.elapsedMs;
    const struct {
        const char* what;
        GameFields form;
        std::int64_t at;
        const char* reason;
    } copies[] = {
        {"unchanged", withFile(original.replay), Now, "replay: the game of another member"},
        {"packed at another level", withFile(firstFormat(genuine.replay, 1)), Now,
         "replay: the game of another member"},
        {"space on one run", withFile(firstFormat(spaceOnOne)), Now, "replay: the game of another member"},
        {"space on every run", withFile(firstFormat(spaceOnAll)), Now, "replay: the game of another member"},
        {"right made right and left", withFile(firstFormat(rightAndLeft)), Now,
         "replay: the game of another member"},
        {"a key held the way it goes anyway", withFile(encodeFormBytes(packReplay(heldOn))), Now,
         "replay: the game of another member"},
        {"cut by one tick", formFor(cutBy(genuine.replay, 1), "annan@example.se"), Now,
         "replay: the game of another member"},
        {"cut by half", formFor(cutBy(genuine.replay, genuine.replay.tickCount / 2), "annan@example.se"), Now,
         "replay: the game of another member"},
        {"sent again the next day by its player", nextDay, Now + SecondsPerDay,
         "sent again: the game is recorded already"},
        {"sent again with 1 ms more", oneMsMore, Now, "sent again: the game is recorded already"},
        {"cut by half by its player",
         formFor(cutBy(genuine.replay, genuine.replay.tickCount / 2), "spelare@example.se"), Now,
         "sent again: the game is recorded already"},
    };
    for (const auto& copy : copies) {
        EXPECT_EQ(send(copy.form, copy.at), std::to_string(StatusNotRecorded)) << copy.what;
        const auto kept = storage->suspectForms(100);
        ASSERT_FALSE(kept.empty()) << copy.what;
        EXPECT_EQ(kept.back().reason, copy.reason) << copy.what;
    }
    // The game once, for the member who played it, on every board.
    for (const auto& board :
         {storage->bestScores(0, Now + 2 * SecondsPerDay, 10, false), storage->allTimeBests(10, false)}) {
        ASSERT_EQ(board.size(), 1u);
        EXPECT_EQ(board[0].email, "spelare@example.se");
        EXPECT_EQ(board[0].value, genuine.score);
    }
    EXPECT_EQ(storage->scoresOf(1, 10).size(), 1u);
    EXPECT_EQ(storage->suspectForms(100).size(), std::size(copies));
}

// A game on the boards from before games were claimed by their opening (its replay
// kept a key of its bytes): the service plays it again once, and its copies score no more.
TEST_F(GameIdentityTest, AGameRecordedBeforeOpeningsWereClaimedIsClaimedOnceItIsPlayedAgain) {
    const std::string file = encodeFormBytes(packReplay(genuine.replay));
    RecordedScore earlier{1, {genuine.score, genuine.elapsedMs, 0, "CPU UNKNOWN", 0, 0}, Now - SecondsPerDay};
    ASSERT_TRUE(storage->recordScore(
        earlier, {.verified = true, .file = file, .key = "55f99cd2e81aae44", .level = 0, .ticket = ""}));
    openSqliteConnection(database.address())->run("DELETE FROM game_claims", {});

    EXPECT_EQ(claimEarlierGames(*storage, verifier, [] { return true; }), 1u);
    EXPECT_EQ(claimEarlierGames(*storage, verifier, [] { return true; }), 0u) << "each is played once";
    Replay spaceOnAll = genuine.replay;
    for (KeyRun& run : spaceOnAll.runs) run.keys |= ReplayKeys::Space;
    EXPECT_EQ(send({.email = "annan@example.se",
                    .score = genuine.score,
                    .elapsedMs = genuine.elapsedMs,
                    .replay = firstFormat(spaceOnAll)}),
              std::to_string(StatusNotRecorded));
    ASSERT_FALSE(storage->suspectForms(1).empty());
    EXPECT_EQ(storage->suspectForms(1)[0].reason, "replay: the game of another member");
}

// Two processes on one database given one dealt game at the same moment, for two
// members: the database's unique keys record it once, whichever comes first.
class OneGameAtOnceTest : public ::testing::TestWithParam<const char*> {};

TEST_P(OneGameAtOnceTest, TwoDesksGivenOneDealtGameAtOnceRecordItOnce) {
    const auto database = makeDatabase(GetParam());
    ASSERT_TRUE(database->ready());
    PasswordHasher hasher{testHashCost()};
    ServiceSettings settings;
    settings.scrambleKey = DefaultKey;
    Competition competition{Now / SecondsPerDay - 2};
    ProcessReplayVerifier verifier{FROSTO_REPLAY_CHECK, 2, std::chrono::seconds(20)};
    const auto first = openStorage(database->address());
    const auto second = openStorage(database->address());
    for (const char* email : {"spelare@example.se", "annan@example.se"})
        ASSERT_TRUE(first->addMember(email, email, hasher.hash("hemligt"), std::nullopt, 0));
    ScoreDesk one{*first, hasher, settings, competition, verifier};
    ScoreDesk other{*second, hasher, settings, competition, verifier};
    const std::string ticket = one.dealTicket(Now - 60);
    SeedTicket parsed;
    ASSERT_TRUE(parseSeedTicket(ticket, parsed));
    const PlayedGame game = playToTheEnd(parsed.seed, [&](World& world) {
        world.replay.ticket = ticket;
        headless::setKeyHeld(platform::Key::Left, true);
        for (int tick = 0; tick < 100; ++tick) world.tick();
    });
    const auto form = [&](const char* email) {
        return GameFields{.email = email,
                          .score = game.score,
                          .elapsedMs = game.elapsedMs,
                          .replay = encodeFormBytes(packReplay(game.replay))}
            .body();
    };
    std::string answers[2];
    std::thread a([&] { answers[0] = one.receive(form("spelare@example.se"), "127.0.0.1", Now).body; });
    std::thread b([&] { answers[1] = other.receive(form("annan@example.se"), "127.0.0.2", Now).body; });
    a.join();
    b.join();
    EXPECT_EQ((answers[0] == "0") + (answers[1] == "0"), 1) << answers[0] << " " << answers[1];
    EXPECT_EQ(first->allTimeBests(10, false).size(), 1u);
    ASSERT_EQ(first->suspectForms(10).size(), 1u);
    EXPECT_EQ(first->suspectForms(10)[0].reason, "replay: the game of another member");
}

INSTANTIATE_TEST_SUITE_P(Databases, OneGameAtOnceTest, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace service
