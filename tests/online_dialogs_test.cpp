// The register prompt and the login dialog on the headless dialog runner, with a
// score server on 127.0.0.1 answering the registrations.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/game_controller.h"
#include "graphics/resource_ids.h"
#include "online/http_library.h"
#include "online/registration_dialogs.h"
#include "online/score_record.h"
#include "platform/headless/headless.h"
#include "platform/headless/score_server.h"
#include "tests/online_test_support.h"
#include "tests/process_environment.h"
#include "world/counter_display.h"
#include "world/guarded_counter.h"
#include "world/world.h"

namespace {

using onlinetest::ScopedSetting;
using onlinetest::ScopedVariable;

const std::string Retry = "F\xF6rs\xF6k igen";
const std::string Sending = "Skickar...";

class RegistrationDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(server.port(), 0);
        headless::reset();
        forgetHttpLibrary();
        scoreRecord = ScoreRecord{};
        service = std::make_unique<ScopedSetting>("FROSTO_SERVICE_HOST", host().c_str());
        ASSERT_TRUE(onlinetest::reloadSettings());
        headless::setExecutablePath(onlinetest::writeFile("frosto-executable", "game"));
        controller = std::make_unique<GameController>();
        gameController = controller.get();
        bestScore.set(1234);
        bestElapsedMs = 61000;
        bestTamperSnapshot = false;
        tamperDetected = false;
        // The World's own score display when it could be built, a stand-in otherwise.
        standInDisplay = scoreDisplay == nullptr;
        if (standInDisplay) scoreDisplay = &shownScore;
        scoreDisplay->set(1234);
    }
    void TearDown() override {
        if (standInDisplay) scoreDisplay = nullptr;
        controller.reset();
        gameController = nullptr;
        service.reset();
        ASSERT_TRUE(onlinetest::reloadSettings());
    }

    std::string host() const { return "127.0.0.1:" + std::to_string(server.port()); }
    std::string page(const std::string& path) const { return "http://" + host() + path; }

    // Opens the login dialog, types the two fields and presses OK; the script's
    // view of the dialog afterwards is handed to `after`.
    void logIn(const std::string& email, const std::string& password,
               std::function<void(headless::ScriptedDialog&)> after = nullptr) {
        headless::scriptDialog([=](headless::ScriptedDialog& dialog) {
            dialog.type(1003, email);
            dialog.type(1004, password);
            dialog.press(1);
            if (after) after(dialog);
        });
        runLoginDialog();
    }

    std::string receivedField(std::size_t index) {
        const auto requests = server.requests();
        if (requests.empty()) return "";
        const auto fields = onlinetest::formFields(requests.back().body);
        return index < fields.size() ? onlinetest::unscramble(fields[index].second) : "";
    }

    headless::ScoreServer server;
    ScopedVariable noProxy{"no_proxy", "127.0.0.1"};
    std::unique_ptr<ScopedSetting> service;
    std::unique_ptr<GameController> controller;
    CounterDisplay shownScore;
    bool standInDisplay = false;
};

TEST_F(RegistrationDialogsTest, RegisterPromptAsksAndJaRequestsTheLogin) {
    std::string title, text;
    headless::scriptDialog([&](headless::ScriptedDialog& dialog) {
        title = dialog.title();
        text = dialog.text(1000);
        dialog.press(1);
    });
    EXPECT_TRUE(runRegisterPrompt());
    EXPECT_EQ(headless::dialogs().back().templateId, RegisterPromptTemplate);
    EXPECT_EQ(title, "Registrera");
    EXPECT_EQ(text, "Vill du skicka din highscore till Internet?");
    EXPECT_NE(headless::dialogs().back().result, -1);  // the prompt closed itself
}

TEST_F(RegistrationDialogsTest, NejClosesThePromptAndChangesNothing) {
    headless::scriptDialog([](headless::ScriptedDialog& dialog) { dialog.press(2); });
    EXPECT_FALSE(runRegisterPrompt());
    EXPECT_NE(headless::dialogs().back().result, -1);
    EXPECT_EQ(bestScore.value(), 1234);
}

TEST_F(RegistrationDialogsTest, LoginTitleShowsTheBestScore) {
    std::string title;
    headless::scriptDialog([&](headless::ScriptedDialog& dialog) { title = dialog.title(); });
    runLoginDialog();
    EXPECT_EQ(headless::dialogs().back().templateId, LoginTemplate);
    EXPECT_EQ(title, "Registrera din po\xE4ng (1234)");
}

TEST_F(RegistrationDialogsTest, AnEmptyFieldSendsNothingAndKeepsTheDialogOpen) {
    for (const auto& [email, password] : {std::pair<std::string, std::string>{"spelare@example.se", ""},
                                          std::pair<std::string, std::string>{"", "hemligt"}}) {
        bool open = false;
        std::string button;
        logIn(email, password, [&](headless::ScriptedDialog& dialog) {
            open = !dialog.ended();
            button = dialog.text(1);
        });
        EXPECT_TRUE(open);
        EXPECT_EQ(button, "");  // not even "Skickar..."
    }
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(bestScore.value(), 1234);
}

TEST_F(RegistrationDialogsTest, OkSendsTheBestScoreWithItsTimeAndTamperState) {
    bestTamperSnapshot = true;
    logIn("spelare@example.se", "hemligt");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(receivedField(0), "spelare@example.se");
    EXPECT_EQ(receivedField(2), "hemligt");
    EXPECT_EQ(receivedField(3), "-1234");  // tampered: negated
    EXPECT_EQ(receivedField(4), "61000");

    bestTamperSnapshot = false;
    tamperDetected = true;  // seen after the best score was captured: still tampered
    bestScore.set(500);
    logIn("spelare@example.se", "hemligt");
    EXPECT_EQ(receivedField(3), "-500");
}

TEST_F(RegistrationDialogsTest, ActsOnEachAnswerOfTheService) {
    struct Case {
        const char* reply;
        bool closes;
        std::string button;
        std::vector<std::string> pages;
        std::int32_t bestAfter;
    } const cases[] = {
        {"0", true, Sending, {}, 0},
        {"1", true, Sending, {}, 0},
        {"-1", false, Retry, {"/dll/"}, 1234},
        {"2", false, Retry, {"/registrera/"}, 1234},
        {"3", false, Retry, {"/getpass.asp?mail=spelare%40example.se"}, 1234},
        {"7", false, Sending, {}, 1234},
        {"0\n8", true, Sending, {"/version.asp?gameid=8"}, 0},
        {"2\n5", true, Retry, {"/version.asp?gameid=5", "/registrera/"}, 1234},
        {"3\n1", false, Retry, {"/getpass.asp?mail=spelare%40example.se"}, 1234},
    };
    for (const auto& c : cases) {
        headless::reset();
        headless::setExecutablePath(onlinetest::writeFile("frosto-executable", "game"));
        bestScore.set(1234);
        scoreDisplay->set(1234);
        server.setReply(c.reply);
        bool closed = false;
        std::string button;
        logIn("spelare@example.se", "hemligt", [&](headless::ScriptedDialog& dialog) {
            closed = dialog.ended();
            button = dialog.text(1);
        });
        EXPECT_EQ(closed, c.closes) << c.reply;
        EXPECT_EQ(button, c.button) << c.reply;
        std::vector<std::string> expected;
        for (const auto& path : c.pages) expected.push_back(page(path));
        EXPECT_EQ(headless::openedPages(), expected) << c.reply;
        EXPECT_EQ(bestScore.value(), c.bestAfter) << c.reply;
        EXPECT_EQ(scoreDisplay->value(), c.bestAfter) << c.reply;
        if (c.bestAfter == 0) {
            EXPECT_EQ(scoreRecord.score, 0) << c.reply;
        }
    }
}

TEST_F(RegistrationDialogsTest, TheForgottenPasswordPageCarriesTheAddressPercentEncoded) {
    server.setReply("3");
    logIn("a+b&c=d #x@ex.se", "hemligt");
    logIn("\xE5sa@ex.se", "hemligt");
    ASSERT_EQ(headless::openedPages().size(), 2u);
    EXPECT_EQ(headless::openedPages()[0], page("/getpass.asp?mail=a%2Bb%26c%3Dd%20%23x%40ex.se"));
    EXPECT_EQ(headless::openedPages()[1], page("/getpass.asp?mail=%E5sa%40ex.se"));
}

TEST_F(RegistrationDialogsTest, AMissingLibraryPointsToTheLibraryPage) {
    headless::hideLibrary("WinINet");
    std::string button;
    logIn("spelare@example.se", "hemligt",
          [&](headless::ScriptedDialog& dialog) { button = dialog.text(1); });
    EXPECT_EQ(button, Retry);
    EXPECT_EQ(headless::openedPages(), std::vector<std::string>{page("/dll/")});
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(RegistrationDialogsTest, RetryRunsAgainWithTheFieldsAsTheyStand) {
    server.setReply("2");
    bool closedAfterRetry = false;
    logIn("fel@example.se", "hemligt", [&](headless::ScriptedDialog& dialog) {
        server.setReply("0");
        dialog.type(1003, "ratt@example.se");
        dialog.press(1);
        closedAfterRetry = dialog.ended();
    });
    EXPECT_TRUE(closedAfterRetry);
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(receivedField(0), "ratt@example.se");
    EXPECT_EQ(bestScore.value(), 0);
}

TEST_F(RegistrationDialogsTest, ASecondDialogShowsWhatWasTypedBefore) {
    server.setReply("7");
    logIn("spelare@example.se", "hemligt");
    std::string email, password;
    headless::scriptDialog([&](headless::ScriptedDialog& dialog) {
        email = dialog.text(1003);
        password = dialog.text(1004);
    });
    runLoginDialog();
    EXPECT_EQ(email, "spelare@example.se");
    EXPECT_EQ(password, "hemligt");
}

TEST_F(RegistrationDialogsTest, LongEntriesAreCutToTheirCapacities) {
    logIn(std::string(70, 'e') + "@x", std::string(20, 'p'));
    EXPECT_EQ(receivedField(0), std::string(64, 'e'));
    EXPECT_EQ(receivedField(2), std::string(16, 'p'));
}

TEST_F(RegistrationDialogsTest, NyAnvandareOpensTheRegistrationPageAndStaysOpen) {
    bool open = false;
    headless::scriptDialog([&](headless::ScriptedDialog& dialog) {
        dialog.press(3);
        open = !dialog.ended();
    });
    runLoginDialog();
    EXPECT_TRUE(open);
    EXPECT_EQ(headless::openedPages(), std::vector<std::string>{page("/registrera/")});
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(RegistrationDialogsTest, AvbrytGivesUpAndLeavesTheBestScoreWhereItWas) {
    headless::scriptDialog([](headless::ScriptedDialog& dialog) { dialog.press(2); });
    EXPECT_TRUE(runLoginDialog());
    EXPECT_EQ(bestScore.value(), 1234);
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
