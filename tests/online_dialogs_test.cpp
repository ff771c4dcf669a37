// The register prompt and the login dialog on the headless dialog runner, with a
// score server on 127.0.0.1 answering the registrations.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_controller.h"
#include "graphics/resource_ids.h"
#include "online/http_library.h"
#include "online/registration_dialogs.h"
#include "online/replay_file.h"
#include "online/score_record.h"
#include "platform/headless/headless.h"
#include "tests/online_test_support.h"
#include "tests/process_environment.h"
#include "tests/support/score_server.h"
#include "world/counter_display.h"
#include "world/guarded_counter.h"
#include "world/world.h"

namespace {

using onlinetest::ScopedSetting;
using onlinetest::ScopedVariable;

// The labels are Latin-1 bytes, as the dialog gives them back. A hex escape takes in every hex
// digit that follows it, so \xF6 is right only because r and k are none; before a letter from a to
// f the literal would have to be split.
const std::string Retry = "F\xF6rs\xF6k igen";
const std::string Sending = "Skickar...";

// Runs the real dialogs, on a real GameController, against a score server on a loopback port. Each
// test scripts the dialog first and then runs it, because the script is stored and played from
// inside runRegisterPrompt or runLoginDialog.
class RegistrationDialogsTest : public ::testing::Test {
protected:
    // The order matters: the server must have its port before the setting can name it, the setting
    // must stand before the reload reads it, and the controller must exist before scoreDisplay is
    // looked at.
    void SetUp() override {
        ASSERT_NE(server.port(), 0);
        service = std::make_unique<ScopedSetting>("FROSTO_SERVICE_HOST", host().c_str());
        ASSERT_TRUE(onlinetest::reloadSettings());
        headless::setExecutablePath(executable.path());
        controller = std::make_unique<GameController>();
        // The global is a plain pointer; the fixture keeps the ownership.
        gameController = controller.get();
        bestScore.set(1234);
        bestElapsedMs = 61000;
        // The World's own score display when it could be built, a stand-in otherwise.
        standInDisplay = scoreDisplay == nullptr;
        if (standInDisplay) scoreDisplay = &shownScore;
        // The same value as the best, so that the tests can see both cleared to 0 or both kept at
        // 1234.
        scoreDisplay->set(1234);
    }

    std::string host() const { return "127.0.0.1:" + std::to_string(server.port()); }
    std::string page(const std::string& path) const { return "http://" + host() + path; }

    // Opens the login dialog, types the two fields and presses OK; the script's
    // view of the dialog afterwards is handed to `after`.
    void logIn(const std::string& email, const std::string& password,
               std::function<void(headless::ScriptedDialog&)> after = nullptr) {
        // Captured by copy because the script is stored before it is played. What `after` itself
        // holds by reference, such as the Outcome below, stays alive because runLoginDialog
        // returns only once the script is through.
        headless::scriptDialog([=](headless::ScriptedDialog& dialog) {
            dialog.type(1003, email);
            dialog.type(1004, password);
            dialog.press(1);
            // press(1) comes back when the attempt is over, so `after` sees its result. What
            // happens during the attempt has to be observed with scriptDialogWait.
            if (after) after(dialog);
        });
        runLoginDialog();
    }

    // What the player sees once OK has been pressed and the attempt is over.
    struct Outcome {
        bool open = false;
        std::string button;
        std::string line;  // why the score was not recorded
    };
    Outcome logInAndLook(const std::string& email = "spelare@example.se",
                         const std::string& password = "hemligt") {
        Outcome seen;
        logIn(email, password, [&](headless::ScriptedDialog& dialog) {
            seen.open = !dialog.ended();
            seen.button = dialog.text(1);
            seen.line = dialog.text(1005);
        });
        return seen;
    }

    // Reads the latest request only, by position in the form: 0 is the address, 2 the password, 3
    // the score and 4 its time in milliseconds. No request, or an index past the end, gives an
    // empty string, so the caller's comparison fails instead of reading out of bounds.
    std::string receivedField(std::size_t index) {
        const auto requests = server.requests();
        if (requests.empty()) return "";
        const auto fields = onlinetest::formFields(requests.back().body);
        return index < fields.size() ? onlinetest::unscramble(fields[index].second) : "";
    }

    // Points the game at `port` for the rest of the test.
    void pointAt(std::uint16_t port) {
        // Dropped first on purpose: a plain assignment would build the new setting and only then
        // destroy the old one, so the old one's destructor would run last.
        service.reset();
        service = std::make_unique<ScopedSetting>("FROSTO_SERVICE_HOST",
                                                  ("127.0.0.1:" + std::to_string(port)).c_str());
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(onlinetest::reloadSettings());
    }

    // Declared first, so it is destroyed last and outlives the setting that names its port.
    support::ScoreServer server;
    onlinetest::TemporaryFile executable{"frosto-executable", "game"};
    // Keeps a proxy configured on the machine from taking the loopback requests.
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
    // The last dialog is still the prompt: Ja makes it return true, and it does not open the login
    // itself.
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
    // Nothing is pressed here. The test relies on runLoginDialog returning when the script ends,
    // even with the dialog still open.
    headless::scriptDialog([&](headless::ScriptedDialog& dialog) { title = dialog.title(); });
    runLoginDialog();
    EXPECT_EQ(headless::dialogs().back().templateId, LoginTemplate);
    EXPECT_EQ(title, "Registrera din po\xE4ng (1234)");
}

TEST_F(RegistrationDialogsTest, AnEmptyFieldSendsNothingAndKeepsTheDialogOpen) {
    for (const auto& [email, password] : {std::pair<std::string, std::string>{"spelare@example.se", ""},
                                          std::pair<std::string, std::string>{"", "hemligt"}}) {
        // The button reads as empty until the program sets its label, so an empty label shows that
        // no attempt was begun.
        const Outcome seen = logInAndLook(email, password);
        EXPECT_TRUE(seen.open);
        EXPECT_EQ(seen.button, "");  // not even "Skickar..."
    }
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(bestScore.value(), 1234);
}

TEST_F(RegistrationDialogsTest, OkSendsTheBestScoreWithItsTimeAndTamperState) {
    // Answer 7 records nothing, so the best stays 1234 and can be sent a second time below; a 0
    // would have cleared it.
    server.setReply("7");
    logIn("spelare@example.se", "hemligt");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(receivedField(0), "spelare@example.se");
    EXPECT_EQ(receivedField(2), "hemligt");
    EXPECT_EQ(receivedField(3), "1234");
    EXPECT_EQ(receivedField(4), "61000");

    // Tampering seen anywhere in the run, also in a game since replaced: negated.
    tamperSeenInRun = true;
    // Cleared so that the flag for the whole run must bring about the minus sign alone.
    tamperDetected = false;
    logIn("spelare@example.se", "hemligt");
    EXPECT_EQ(receivedField(3), "-1234");
}

TEST_F(RegistrationDialogsTest, ActsOnEachAnswerOfTheService) {
    // Only a recorded score closes the dialog and clears the best; any other answer
    // keeps the best for another try and says why in the dialog's line.
    struct Case {
        // The result stands on the first line and, optionally, a game id on the second, after \n
        // or \r\n. One case puts a zero byte before its 0: the literal is split because \00 would
        // be a single octal escape, and the length 2 is given because the constructor would
        // otherwise stop at the zero byte.
        std::string reply;
        int httpStatus;
        bool closes;
        // A recorded score ends the dialog with the sending label still on the button; the other
        // answers relabel it for another try.
        std::string button;
        // Paths in the order they are opened: "2\n5" gives the version page for 5 first, then the
        // membership page. A second line of 1, as in "3\n1", opens no version page.
        std::vector<std::string> pages;
        std::int32_t bestAfter;
        std::string says;  // a part of the line; empty: no line
    } const cases[] = {
        {"0", 200, true, Sending, {}, 0, ""},
        {"1", 200, false, Retry, {}, 1234, "godtog inte spelet"},
        {"1\r\n8", 200, false, Retry, {"/version.asp?gameid=8"}, 1234, "\xE4ldre version"},
        {"-1", 200, false, Retry, {"/dll/"}, 1234, "n\xE4tverksbibliotek"},
        {"2", 200, false, Retry, {"/registrera/"}, 1234, "ingen medlem"},
        {"3", 200, false, Retry, {"/getpass.asp?mail=spelare%40example.se"}, 1234, "fel l\xF6senord"},
        {"4", 200, false, Retry, {}, 1234, "om en stund"},
        {"7", 200, false, Retry, {}, 1234, "f\xF6rstod inte"},
        {"0\n8", 200, true, Sending, {"/version.asp?gameid=8"}, 0, ""},
        {"0\r\n8\r\n", 200, true, Sending, {"/version.asp?gameid=8"}, 0, ""},
        {"2\n5", 200, false, Retry, {"/version.asp?gameid=5", "/registrera/"}, 1234, "ingen medlem"},
        {"3\n1", 200, false, Retry, {"/getpass.asp?mail=spelare%40example.se"}, 1234, "fel l\xF6senord"},
        // Not the service's answer: a stray web page never registers, nor wipes the best score.
        {"<html><body>Logga in</body></html>", 200, false, Retry, {}, 1234, "svarar inte"},
        {std::string("\0"
                     "0",
                     2),
         200,
         false,
         Retry,
         {},
         1234,
         "svarar inte"},
        {"0", 500, false, Retry, {}, 1234, "svarar inte"},
        {"0\n8", 404, false, Retry, {}, 1234, "svarar inte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply + " / " + std::to_string(c.httpStatus));
        // Empties the list of opened pages, so that each case is compared with its own pages only.
        // The executable's path has to be given again afterwards.
        headless::reset();
        headless::setExecutablePath(executable.path());
        // Put back for each case, since a recorded score leaves both at 0: without this the second
        // case would start from 0 and not from 1234.
        bestScore.set(1234);
        scoreDisplay->set(1234);
        server.setReply(c.reply, c.httpStatus);
        const Outcome seen = logInAndLook();
        EXPECT_EQ(!seen.open, c.closes);
        EXPECT_EQ(seen.button, c.button);
        std::vector<std::string> expected;
        for (const auto& path : c.pages) expected.push_back(page(path));
        EXPECT_EQ(headless::openedPages(), expected);
        EXPECT_EQ(bestScore.value(), c.bestAfter);
        EXPECT_EQ(scoreDisplay->value(), c.bestAfter);
        if (c.bestAfter == 0) {
            EXPECT_EQ(scoreRecord.score, 0);
        }
        // An empty text needs its own branch, because find("") succeeds on any line and would
        // prove nothing.
        if (c.says.empty()) {
            EXPECT_EQ(seen.line, "");
        } else {
            EXPECT_NE(seen.line.find(c.says), std::string::npos) << seen.line;
            EXPECT_TRUE(seen.line.starts_with("Ej registrerad: ")) << seen.line;
        }
    }
}

TEST_F(RegistrationDialogsTest, ARedirectElsewhereIsNotFollowedAndKeepsTheBestScore) {
    support::ScoreServer elsewhere;
    ASSERT_NE(elsewhere.port(), 0);
    // The target is a second live server, so a followed redirect would show up there as a request
    // instead of failing unseen.
    server.setReply("", 302,
                    "Location: http://127.0.0.1:" + std::to_string(elsewhere.port()) + "/r0002.asp\r\n");
    const Outcome seen = logInAndLook();
    EXPECT_TRUE(seen.open);
    EXPECT_EQ(seen.button, Retry);
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(elsewhere.requests().empty());
    EXPECT_EQ(bestScore.value(), 1234);
    EXPECT_TRUE(headless::openedPages().empty());
}

TEST_F(RegistrationDialogsTest, OnlyTheAttemptsOwnAnswerOpensTheVersionPage) {
    // A gone server's port: nothing answers there.
    const std::uint16_t gone = [] {
        // The port number is copied out before the server is destroyed at the end of the lambda,
        // so it was a real port but has no listener left.
        support::ScoreServer closed;
        return closed.port();
    }();
    const std::function<void()> failures[] = {
        [&] { server.setReply("<html>Fel</html>", 500); },
        [&] { pointAt(gone); },
    };
    for (const auto& fail : failures) {
        headless::reset();
        headless::setExecutablePath(executable.path());
        // Back to the live server, whatever the failure before this one did, so the failures can
        // stand in any order.
        pointAt(server.port());
        // Answer 4 keeps the best score, while the 9 opens a version page and stays in
        // scoreRecord. The failing attempt that follows must not act on that old 9.
        server.setReply("4\n9");
        logIn("spelare@example.se", "hemligt");
        ASSERT_EQ(headless::openedPages(), std::vector<std::string>{page("/version.asp?gameid=9")});
        ASSERT_EQ(scoreRecord.versionGameId, 9);

        fail();
        const Outcome seen = logInAndLook();
        EXPECT_TRUE(seen.open);
        EXPECT_EQ(seen.button, Retry);
        // There is no reset between the two attempts, so the one page counted is the first
        // attempt's.
        EXPECT_EQ(headless::openedPages().size(), 1u);  // no second version page
        EXPECT_EQ(bestScore.value(), 1234);
    }
}

TEST_F(RegistrationDialogsTest, PressesDuringASlowAttemptAreDroppedNotQueued) {
    server.setDelay(1500);
    server.setReply("7");
    std::string buttonDuring;
    bool openDuring = false;
    headless::scriptDialogWait([&](headless::ScriptedDialog& dialog) {
        // Holds the presses back until the request has arrived, so they fall within the 1500 ms
        // before the answer and not ahead of the sending.
        ASSERT_TRUE(server.waitForRequests(1, 10000));
        dialog.press(1);  // Return, twice more
        dialog.press(1);
        dialog.press(2);  // and Escape
        buttonDuring = dialog.text(1);
        openDuring = !dialog.ended();
    });
    const Outcome after = logInAndLook();
    // A queued Return would have made a second request once the answer came, and a queued Escape
    // would have closed the dialog, which after.open rules out.
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(buttonDuring, Sending);
    EXPECT_TRUE(openDuring);
    EXPECT_TRUE(after.open);
    EXPECT_EQ(after.button, Retry);
}

TEST_F(RegistrationDialogsTest, TheForgottenPasswordPageCarriesTheAddressPercentEncoded) {
    server.setReply("3");
    logIn("a+b&c=d #x@ex.se", "hemligt");
    logIn("\xE5sa@ex.se", "hemligt");
    ASSERT_EQ(headless::openedPages().size(), 2u);
    // Letters and the dot stay as they are; the plus sign, ampersand, equals sign, space, hash and
    // at sign are encoded, since several of them would otherwise split or cut the query.
    EXPECT_EQ(headless::openedPages()[0], page("/getpass.asp?mail=a%2Bb%26c%3Dd%20%23x%40ex.se"));
    // The letter goes out as its one Latin-1 byte, %E5, not as the two bytes of UTF-8.
    EXPECT_EQ(headless::openedPages()[1], page("/getpass.asp?mail=%E5sa%40ex.se"));
}

TEST_F(RegistrationDialogsTest, AMissingLibraryPointsToTheLibraryPage) {
    // Ends at the same page as the service's answer -1, but here before anything is sent.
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
        // Changed between the two presses in one dialog. Only the address is typed anew; the
        // password is still in its field.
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
    // Reads both fields before typing anything, so the texts can only come from the earlier
    // dialog.
    headless::scriptDialog([&](headless::ScriptedDialog& dialog) {
        email = dialog.text(1003);
        password = dialog.text(1004);
    });
    runLoginDialog();
    EXPECT_EQ(email, "spelare@example.se");
    EXPECT_EQ(password, "hemligt");
}

TEST_F(RegistrationDialogsTest, LongEntriesAreCutToTheirCapacities) {
    // The address is 72 characters long and is cut to 64, which drops the @x as well; the password
    // goes from 20 to 16.
    logIn(std::string(70, 'e') + "@x", std::string(20, 'p'));
    EXPECT_EQ(receivedField(0), std::string(64, 'e'));
    EXPECT_EQ(receivedField(2), std::string(16, 'p'));
}

// Busy keys: another arrow every 2 to 7 ticks, as a player who turns at every
// corner and taps the keys between them presses them.
Replay busyGame(std::uint32_t minutes) {
    Replay replay;
    std::uint32_t state = 12345;
    const std::uint8_t arrows[] = {ReplayKeys::Left, ReplayKeys::Up, ReplayKeys::Right, ReplayKeys::Down};
    // Counts 50 ticks to the second, so 40 minutes are 120000. The length is checked only between
    // holds, so the game may run up to 6 ticks over. The target must not exceed MaxReplayTicks:
    // tickCount stops there and the loop would never end.
    while (replay.tickCount < minutes * 60 * 50) {
        // Unsigned arithmetic wraps, so the fixed start gives the same game on every run. The
        // first step gives 3554416254: 54236 % 4 is 0, Left, and 13884438 % 6 is 0, so it is held
        // for 2 ticks. The same arrow may come up twice running, which makes one longer hold.
        state = state * 1103515245u + 12345u;
        const std::uint8_t keys = arrows[(state >> 16) % 4];
        for (std::uint32_t tick = 2 + (state >> 8) % 6; tick > 0; --tick) replay.record(keys);
    }
    return replay;
}

TEST_F(RegistrationDialogsTest, ALongBusyGameTravelsWholeWithItsScore) {
    bestReplay = busyGame(40);
    logIn("spelare@example.se", "hemligt");
    ASSERT_EQ(server.requests().size(), 1u);
    const auto fields = onlinetest::formFields(server.requests()[0].body);
    // Must be fatal, as index 11 is read next.
    ASSERT_EQ(fields.size(), 12u);
    ASSERT_EQ(fields[11].first, "fc");
    EXPECT_GT(fields[11].second.size(), 20000u);  // as busy as a player's keys can be
    Replay sent;
    std::string error;
    ASSERT_TRUE(readReplayFormValue(fields[11].second, sent, error)) << error;
    // Compares the whole replay after the trip through the form, so a cut or altered field would
    // show even if it could still be read.
    EXPECT_EQ(sent, bestReplay);

    // The longest replay the game records, its keys changed on every tick, fits too.
    Replay longest;
    // Down on even ticks and Up on odd ones, so no tick repeats the keys of the one before.
    for (std::uint32_t tick = 0; tick < MaxReplayTicks; ++tick)
        longest.record(tick % 2 ? ReplayKeys::Up : ReplayKeys::Down);
    EXPECT_LE(replayFormValue(longest).size(), MaxReplayFieldLength);
}

TEST_F(RegistrationDialogsTest, AGameLongerThanTheReplaysBoundSaysSoBeforeAndAfterTheAttempt) {
    bestReplay = Replay{};
    // Goes 50 ticks, one second, past the bound; record drops them.
    for (std::uint32_t tick = 0; tick < MaxReplayTicks + 50; ++tick) bestReplay.record(ReplayKeys::Left);
    EXPECT_EQ(bestReplay.tickCount, MaxReplayTicks);  // the game went on, its replay stopped
    // Answer 1 otherwise brings the plain line that the game was not accepted; here the line has
    // to name the length.
    server.setReply("1");
    std::string before;
    // Only reads the line, so the notice must be there when the dialog opens, before any attempt.
    headless::scriptDialog([&](headless::ScriptedDialog& dialog) { before = dialog.text(1005); });
    runLoginDialog();
    EXPECT_NE(before.find("tre timmar"), std::string::npos) << before;
    const Outcome seen = logInAndLook();
    EXPECT_NE(seen.line.find("l\xE4ngre \xE4n tre timmar"), std::string::npos) << seen.line;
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
    // Giving up returns true as well, unlike Nej in the prompt, so true does not mean that a score
    // was recorded.
    EXPECT_TRUE(runLoginDialog());
    EXPECT_EQ(bestScore.value(), 1234);
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
