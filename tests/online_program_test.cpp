// A whole run on the headless backend: a game ends with a new best score, the
// player is asked, logs in, and the service's "0" resets the best score.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/program.h"
#include "graphics/resource_ids.h"
#include "online/http_library.h"
#include "online/registration_dialogs.h"
#include "online/score_record.h"
#include "platform/headless/score_server.h"
#include "tests/online_test_support.h"
#include "tests/process_environment.h"
#include "tests/program_test_support.h"

namespace {

using onlinetest::ScopedSetting;
using onlinetest::ScopedVariable;

class OnlineProgramTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_NE(server.port(), 0);
        forgetHttpLibrary();
        scoreRecord = ScoreRecord{};
        service = std::make_unique<ScopedSetting>("FROSTO_SERVICE_HOST",
                                                  ("127.0.0.1:" + std::to_string(server.port())).c_str());
        ASSERT_TRUE(onlinetest::reloadSettings());
        headless::setExecutablePath(onlinetest::writeFile("frosto-executable", "game"));
    }
    void TearDown() override {
        service.reset();
        ASSERT_TRUE(onlinetest::reloadSettings());
        ProgramTest::TearDown();
    }

    headless::ScoreServer server;
    ScopedVariable noProxy{"no_proxy", "127.0.0.1"};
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
    std::int32_t bestAfterRegistration = -1;
    std::int32_t shownAfterRegistration = -1;
    ProgramScript script;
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

    ASSERT_EQ(server.requests().size(), 1u);
    const auto fields = onlinetest::formFields(server.requests()[0].body);
    ASSERT_EQ(fields.size(), 11u);
    EXPECT_EQ(onlinetest::unscramble(fields[3].second), "250");
    EXPECT_GT(std::stoi(onlinetest::unscramble(fields[4].second)), 0);  // the playing time went with it
    EXPECT_TRUE(loginClosed);
    EXPECT_EQ(bestAfterRegistration, 0);
    EXPECT_EQ(shownAfterRegistration, 0);
    EXPECT_EQ(lastOfferedBest, 250);
    EXPECT_EQ(dialogsOf(RegisterPromptTemplate), 1u);
    EXPECT_EQ(dialogsOf(LoginTemplate), 2u);
    EXPECT_EQ(laterTitle, "Registrera din po\xE4ng (200)");
}

}  // namespace
