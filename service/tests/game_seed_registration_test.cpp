// The real game's main loop against the real service: a game asks for its seed
// as it starts (the answer counted on the headless clock a moment later) and
// registers as dealt; a game the service dealt nothing to registers on its own
// seed, marked; and the best of a game left with F1 registers as any other.
#include <gtest/gtest.h>

#include "online/score_record.h"
#include "protocol/seed_ticket.h"
#include "service/members/member_rules.h"
#include "service/tests/game_player.h"
#include "world/replay.h"
#include "world/replay_player.h"

namespace service {

namespace {

using namespace servicetest;

constexpr const char* Email = "spelare@example.se";
constexpr const char* Password = "hemligt";

class GameSeedRegistrationTest : public GamePlayerTest {
protected:
    void SetUp() override {
        GamePlayerTest::SetUp();
        const PasswordHasher hasher(testHashCost());
        ASSERT_TRUE(openStorage(database.address())
                        ->addMember(Email, emailKey(Email), hasher.hash(Password), std::nullopt, 0));
        service = std::make_unique<ServiceProcess>(std::map<std::string, std::string>{
            {"FROSTO_SERVICE_DATABASE", database.address()}, {"FROSTO_UNVERIFIED_SCORES", "no"}});
        ASSERT_NE(service->port(), 0) << service->log();
        registerWith(*service);
    }

    // The board's one row and the replay it plays.
    Standing onTheBoard(Replay& replay) {
        const auto board = openStorage(database.address())->allTimeBests(10, false);
        EXPECT_EQ(board.size(), 1u) << service->log();
        if (board.empty()) return {};
        auto client = service->client();
        ReplayOutcome again;
        EXPECT_TRUE(downloadAndPlayAgain(client, board[0].replayId, replay, again));
        EXPECT_EQ(again.score, board[0].value);
        return board[0];
    }

    SqliteDatabase database;
    std::unique_ptr<ServiceProcess> service;
};

TEST_F(GameSeedRegistrationTest, AGameStartedWithTheServiceUpRegistersAsDealt) {
    headless::sendSeedRequests(300);
    const Registration registration = playAndRegister(Email, Password);
    ASSERT_EQ(registration.status, StatusRecorded) << service->log();
    ASSERT_EQ(headless::seedRequests().size(), 1u);
    Replay replay;
    const Standing row = onTheBoard(replay);
    EXPECT_FALSE(row.ownSeed);
    EXPECT_EQ(row.value, registration.bestScore);
    SeedTicket ticket;
    ASSERT_TRUE(parseSeedTicket(replay.ticket, ticket))
        << "no ticket in the replay: '" << replay.ticket << "'";
    EXPECT_EQ(replay.seed, ticket.seed);
}

TEST_F(GameSeedRegistrationTest, AGameTheServiceDealtNothingToRegistersOnItsOwnSeedMarked) {
    // Nobody answers the request: the game plays on as it began.
    const Registration registration = playAndRegister(Email, Password);
    ASSERT_EQ(registration.status, StatusRecorded) << service->log();
    Replay replay;
    EXPECT_TRUE(onTheBoard(replay).ownSeed);
    EXPECT_TRUE(replay.ticket.empty());
}

TEST_F(GameSeedRegistrationTest, TheBestOfAGameLeftWithF1RegistersFromTheMainLoop) {
    headless::sendSeedRequests(300);
    std::int32_t status = -100;
    std::int32_t offered = 0;
    headless::scriptDialog([](headless::ScriptedDialog& prompt) { prompt.press(1); });  // "Ja"
    headless::scriptDialog([&](headless::ScriptedDialog& login) {
        login.type(1003, Email);
        login.type(1004, Password);
        offered = bestScore.value();
        login.press(1);
        status = scoreRecord.status;
        if (!login.ended()) login.press(2);
    });
    std::int32_t leftWith = 0;
    ProgramScript script;
    // Along the bottom corridor eating dots; then F1 in the middle of the game. The
    // next game stands still until the butterflies end it with nothing scored.
    script.then(3, startGame)
        .then(5, [] { headless::setKeyHeld(platform::Key::Left, true); })
        .then(60,
              [&] {
                  headless::releaseAllKeys();
                  leftWith = scoreDisplay->value();
                  startGame();
              })
        .then(5000, [] { headless::postCloseRequest(); });
    // Closes as soon as the registration has run, not after the script's last step.
    std::function<void()> closeOnceRegistered = [&] {
        headless::atFrame(headless::presentCount() + 10, [&] {
            if (status != -100) {
                headless::postCloseRequest();
                return;
            }
            closeOnceRegistered();
        });
    };
    closeOnceRegistered();
    run(script);
    ASSERT_GT(leftWith, 0);
    EXPECT_EQ(offered, leftWith);
    ASSERT_EQ(status, StatusRecorded) << service->log();
    EXPECT_EQ(headless::seedRequests().size(), 2u);  // each game asked for its own
    Replay replay;
    const Standing row = onTheBoard(replay);
    EXPECT_EQ(row.value, leftWith);
    EXPECT_FALSE(row.ownSeed);
}

}  // namespace

}  // namespace service
