// Whole runs on the headless backend: a game ends with a new best score, the
// player is asked, logs in, and the service's answer is acted on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/program.h"
#include "graphics/resource_ids.h"
#include "online/http_library.h"
#include "online/registration_dialogs.h"
#include "online/replay_file.h"
#include "online/score_record.h"
#include "tests/game_seed_runs.h"
#include "tests/game_test_support.h"
#include "tests/online_test_support.h"
#include "tests/process_environment.h"
#include "tests/program_test_support.h"
#include "tests/support/score_server.h"

namespace {

using onlinetest::ScopedSetting;
using onlinetest::ScopedVariable;

// Plays whole games on the headless backend while a local score server stands in for the service,
// then checks what that server received. The fixture points the service host at the server's port
// and reloads the settings before a game runs. Dialog handlers are queued before the run and used
// up in the order queued, while the script's steps act at set frames. The steps and handlers copy
// globals into locals, and the expectations follow once the run has ended. The last test aims at a
// closed port instead and compares two runs.
class OnlineProgramTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_NE(server.port(), 0);
        service = std::make_unique<ScopedSetting>("FROSTO_SERVICE_HOST",
                                                  ("127.0.0.1:" + std::to_string(server.port())).c_str());
        // Has to follow the line that sets the host, since settings are read from the environment
        // as it stands at this moment.
        ASSERT_TRUE(onlinetest::reloadSettings());
        headless::setExecutablePath(executable.path());
    }

    support::ScoreServer server;
    onlinetest::TemporaryFile executable{"frosto-executable", "game"};
    // Changes the real process environment, which libcurl reads, so a proxy configured on the
    // machine does not take the requests meant for 127.0.0.1.
    ScopedVariable noProxy{"no_proxy", "127.0.0.1"};
    // Held by pointer because its value needs the server's port and it can be neither copied nor
    // assigned.
    std::unique_ptr<ScopedSetting> service;
};

TEST_F(OnlineProgramTest, ANewBestScoreIsOfferedSentAndResetOnSuccess) {
    server.setReply("0");
    bool loginClosed = false;
    std::string laterTitle;
    headless::scriptDialog([](headless::ScriptedDialog& prompt) { prompt.press(1); });  // "Ja"
    headless::scriptDialog([&](headless::ScriptedDialog& login) {
        login.type(1003, "spelare@example.se");
        login.type(1004, "hemligt");
        login.press(1);
        loginClosed = login.ended();
    });
    // After the registration: a lower game raises no prompt, the menu still opens the login.
    headless::scriptDialog([&](headless::ScriptedDialog& login) {
        laterTitle = login.title();
        login.press(2);
    });
    // Starts at -1 so that a step that never ran cannot pass for the expected 0.
    std::int32_t bestAfterRegistration = -1;
    std::int32_t shownAfterRegistration = -1;
    ProgramScript script;
    // Each count runs from the step before: start at frame 3, end at 13, look at 23, second end at
    // 33, menu command at 43, close at 48.
    script.then(3, startGame)
        .then(10, [] { endGameWithScore(250); })
        .then(10,
              [&] {
                  bestAfterRegistration = bestScore.value();
                  shownAfterRegistration = scoreDisplay->value();
                  startGame();
              })
        .then(10, [] { endGameWithScore(200); })
        .then(10, [] { headless::postCommand(RegisterScore); })
        .then(5, [] { headless::postCloseRequest(); });
    EXPECT_EQ(run(script), 0);

    // Stops the test here on a mismatch, because the next line indexes the first request.
    ASSERT_EQ(server.requests().size(), 1u);
    const auto fields = onlinetest::formFields(server.requests()[0].body);
    ASSERT_EQ(fields.size(), 12u);
    EXPECT_EQ(onlinetest::unscramble(fields[3].second), "250");
    // A field that does not unscramble yields text that is no number, and std::stoi then throws,
    // which also fails the test.
    EXPECT_GT(std::stoi(onlinetest::unscramble(fields[4].second)), 0);  // the playing time went with it
    // And the replay of the game that made it, to its end.
    EXPECT_EQ(fields[11].first, "fc");
    Replay replay;
    std::string error;
    ASSERT_TRUE(readReplayFormValue(fields[11].second, replay, error)) << error;
    EXPECT_GT(replay.tickCount, 0u);
    EXPECT_TRUE(loginClosed);
    EXPECT_EQ(bestAfterRegistration, 0);
    EXPECT_EQ(shownAfterRegistration, 0);
    // This outlives the reset of the best score: 200 beats the new best of 0 but not the 250
    // already offered, so the second game brings no prompt.
    EXPECT_EQ(lastOfferedBest, 250);
    EXPECT_EQ(dialogsOf(RegisterPromptTemplate), 1u);
    EXPECT_EQ(dialogsOf(LoginTemplate), 2u);
    EXPECT_EQ(laterTitle, "Registrera din po\xE4ng (200)");
}

TEST_F(OnlineProgramTest, ATamperedBestFromAnAbandonedGameGoesOutTamperedWithTheTimeOfThatGame) {
    server.setReply("0");
    headless::scriptDialog([](headless::ScriptedDialog& prompt) { prompt.press(1); });
    headless::scriptDialog([](headless::ScriptedDialog& login) {
        login.type(1003, "spelare@example.se");
        login.type(1004, "hemligt");
        login.press(1);
    });
    int edited = 0;
    std::int32_t best = 0;
    std::uint32_t elapsedOfBest = 0;
    bool tamperClearedBySecondGame = false;
    ProgramScript script;
    script.then(3, startGame)
        .then(5, [] { scoreDisplay->set(650); })
        .then(2, [&] { edited = overwriteInMemory(*scoreDisplay, 650, 700); })  // a memory editor at work
        .then(3,
              [&] {
                  // Both values are read before the next game starts, to compare later with what
                  // was sent.
                  best = bestScore.value();
                  elapsedOfBest = bestElapsedMs;
                  startGame();  // abandoned
              })
        .then(100,
              [&] {
                  // The flag is already down when the second game ends, so the mark on the sent
                  // score has to come from the game that made it.
                  tamperClearedBySecondGame = !tamperDetected;
                  endGameWithScore(100);
              })
        .then(10, [] { headless::postCloseRequest(); });
    EXPECT_EQ(run(script), 0);

    ASSERT_EQ(edited, 1);
    // At least 700, not exactly, as the penguin may eat a dot on the way.
    EXPECT_GE(best, 700);
    EXPECT_TRUE(tamperClearedBySecondGame);
    ASSERT_EQ(server.requests().size(), 1u);
    const auto fields = onlinetest::formFields(server.requests()[0].body);
    ASSERT_EQ(fields.size(), 12u);
    // A tampered best is sent negated: 700 goes out as -700.
    EXPECT_EQ(onlinetest::unscramble(fields[3].second), std::to_string(-best));
    EXPECT_EQ(onlinetest::unscramble(fields[4].second), std::to_string(elapsedOfBest));
    // The best was read 5 + 2 + 3 = 10 frames into its game, about 400 ms at 40 ms a frame.
    EXPECT_LT(elapsedOfBest, 1000u);  // the first game's half second, not the second game's four
}

TEST_F(GameSeedRequestTest, AServiceThatIsDownCostsTheGameNothingButItsTicket) {
    // The reference game, played before the host is changed.
    const Played own = play();
    // A port nothing listens on any more: the request goes out for real and fails.
    const std::uint16_t gone = [] {
        support::ScoreServer closed;
        return closed.port();
    }();
    const onlinetest::ScopedSetting service("FROSTO_SERVICE_HOST",
                                            ("127.0.0.1:" + std::to_string(gone)).c_str());
    ASSERT_TRUE(onlinetest::reloadSettings());
    headless::sendSeedRequests(500);
    const Played run = play();
    // Proves that a request was really tried; without it, equal frames would say nothing about a
    // failed one.
    ASSERT_EQ(run.requests.size(), 1u);
    EXPECT_EQ(run.requests[0].port, gone);
    EXPECT_EQ(run.frames, own.frames);  // frame for frame the game of its own seed
    EXPECT_EQ(run.replay, own.replay);
}

}  // namespace
