// The real program under Xvfb registers a score with a score server of the
// test's own on 127.0.0.1: menu, login dialog, typed fields, the form on the
// wire, what the program does with the answers "0" and "3", and how it behaves
// while a slow server keeps it waiting.
//
// Built twice: for the Linux program, and with FROSTO_E2E_UNDER_WINE for the
// Windows program, which wine runs in a copy of the wine prefix named by
// FROSTO_E2E_WINE_PREFIX, so that the form goes through wine's own WinINet.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "protocol/fingerprint.h"
#include "tests/e2e/game_on_display.h"
#include "tests/support/score_server.h"

namespace {

using namespace e2e;

// The key the game is given for this test, and its bytes for reading the form back.
constexpr const char* KeySetting = "0011 2233 4455 6677";
constexpr unsigned char Key[8] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};

// ASCII only: xdotool types other letters by remapping keys for a moment, which
// a busy machine can miss. The "+" and "@" show the percent-encoding of the page.
const std::string Email = "e2e+test@example.se";
const std::string Password = "hemligt9";

std::string unscramble(const std::string& hex) {
    std::string text;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const auto byte = static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        text.push_back(static_cast<char>(byte ^ Key[(i / 2) % 8]));
    }
    return text;
}

std::map<std::string, std::string> formOf(const std::string& body) {
    std::map<std::string, std::string> fields;
    std::stringstream pairs(body);
    std::string pair;
    while (std::getline(pairs, pair, '&')) {
        const std::size_t equals = pair.find('=');
        const std::string name = pair.substr(0, equals);
        const std::string value = pair.substr(equals + 1);
        // The game id and the replay go as they are.
        fields[name] = name == "f2" || name == "fc" ? value : unscramble(value);
    }
    return fields;
}

std::uint32_t fingerprintOf(const std::string& bytes) {
    Fingerprint fingerprint;
    fingerprint.add(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return fingerprint.hash();
}

// The game against a score server of the test's own, which records every request.
class OnlineRegistrationE2e : public GameOnDisplayTest {
protected:
    void SetUp() override {
        ASSERT_NE(server.port(), 0);
        GameOnDisplayTest::SetUp();
    }

    void startGame(bool withBrowser = true) {
        startProgram({{"FROSTO_SERVICE_HOST", "127.0.0.1:" + std::to_string(server.port())},
                      {"FROSTO_SCRAMBLE_KEY", KeySetting}},
                     withBrowser);
    }

    void logInFromTheMenu() { GameOnDisplayTest::logInFromTheMenu(Email, Password); }

    // Logs in and presses the button once a second until the form comes a second
    // time: presses during an attempt are not heard, so that shows the first ended.
    // How long that took from the first form's arrival, or nothing after `patience`.
    std::optional<std::chrono::steady_clock::duration> timeUntilTheAttemptEnds(
        std::chrono::seconds patience) {
        startGame();
        std::this_thread::sleep_for(1s);
        logInFromTheMenu();
        if (!server.waitForRequests(1, 30000)) {
            ADD_FAILURE() << "nothing reached the score server";
            return std::nullopt;
        }
        const auto sent = std::chrono::steady_clock::now();
        const bool again = waitUntil(
            [&] {
                xdotool({"key", "Return"});
                return server.waitForRequests(2, 1000);
            },
            patience);
        if (!again) return std::nullopt;
        return std::chrono::steady_clock::now() - sent;
    }

    void expectATrickledAttemptToEnd(bool statusLineToo) {
        server.setTrickle(3000, statusLineToo);
        const auto took = timeUntilTheAttemptEnds(75s);
        ASSERT_TRUE(took) << "the attempt was still running after 75 s";
        // Also up to one byte's wait for the server to see the client gone.
        EXPECT_LT(*took, 40s) << std::chrono::duration_cast<std::chrono::seconds>(*took).count() << " s";
        server.setTrickle(0);
        xdotool({"key", "Escape"});
    }

    support::ScoreServer server;
};

TEST_F(OnlineRegistrationE2e, LogsInFromTheMenuAndActsOnTheAnswers) {
    const std::string executable = readText(FROSTO_EXECUTABLE);
    ASSERT_FALSE(executable.empty());
    server.setReply("0");
    startGame();
    std::this_thread::sleep_for(1s);  // the finished game at start has been seen by a frame

    chooseRegisterScore();
    std::string login;
    ASSERT_TRUE(
        waitUntil([&] { return !(login = findWindow("^Registrera din po.*ng \\(0\\)$")).empty(); }, 10s))
        << "no login dialog";
    logIn(Email, Password);

    ASSERT_TRUE(server.waitForRequests(1, 30000)) << "nothing reached the score server";
    const auto first = server.requests()[0];
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.path, "/r0002.asp");
    EXPECT_EQ(first.headers.at("user-agent"), "DeroZide");
    EXPECT_EQ(first.headers.at("content-type"), "application/x-www-form-urlencoded");
    auto form = formOf(first.body);
    EXPECT_EQ(form["f1"], Email);
    EXPECT_EQ(form["f2"], "8");
    EXPECT_EQ(form["f3"], Password);
    EXPECT_EQ(form["f4"], "0");
    EXPECT_EQ(form["f8"], std::to_string(fingerprintOf(executable)));
    EXPECT_EQ(form["f9"], std::to_string(executable.size()));
    EXPECT_EQ(form["fa"], "0" + Email);
    EXPECT_EQ(form["fb"], std::to_string(executable.size()));
    EXPECT_EQ(form.count("fc"), 0u);  // no game has been played: no replay goes with the 0

    // "0": registered, and the dialog closes.
    EXPECT_TRUE(waitUntil([&] { return findWindow("^Registrera din po").empty(); }, 10s))
        << "the dialog stayed open";
    EXPECT_TRUE(pages().empty());

    // Again, with the fields as typed before; "3": the forgotten-password page, dialog open.
    server.setReply("3");
    chooseRegisterScore();
    ASSERT_TRUE(waitUntil([&] { return !findWindow("^Registrera din po").empty(); }, 10s));
    xdotool({"key", "Return"});
    ASSERT_TRUE(server.waitForRequests(2, 30000));
    form = formOf(server.requests()[1].body);
    EXPECT_EQ(form["f1"], Email);
    EXPECT_EQ(form["f3"], Password);
    const std::string expectedPage =
        "http://127.0.0.1:" + std::to_string(server.port()) + "/getpass.asp?mail=e2e%2Btest%40example.se\n";
    EXPECT_TRUE(waitUntil([&] { return pages() == expectedPage; }, 10s)) << pages();
    std::this_thread::sleep_for(1s);
    EXPECT_FALSE(findWindow("^Registrera din po").empty()) << "the dialog closed after the answer 3";

    // Avbryt, then quit from the menu: a clean exit.
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitUntil([&] { return findWindow("^Registrera din po").empty(); }, 10s));
    chooseQuit();
    EXPECT_EQ(game->waitForExit(30s), 0);
    EXPECT_EQ(readText(folder / "game.log").find(Password), std::string::npos) << "the password was printed";
}

TEST_F(OnlineRegistrationE2e, ASlowServerLeavesTheWindowsPaintingAndOnePressSendsOneForm) {
    server.setReply("7");
    server.setDelay(8000);
    startGame();
    std::this_thread::sleep_for(1s);
    logInFromTheMenu();
    ASSERT_TRUE(server.waitForRequests(1, 30000)) << "nothing reached the score server";

    // The answer is eight seconds away. Return twice more, and the game window
    // covered and uncovered: it must paint itself again at once.
    const std::string before = shotOfTheGameWindow("before.png");
    // The maze around the login dialog, which covers a good part of it.
    ASSERT_GT(wallPixels(before), 6000) << "the maze is not on the screen to begin with";
    xdotool({"key", "Return", "Return"});
    xdotool({"windowunmap", "--sync", gameWindow});
    xdotool({"windowmap", "--sync", gameWindow});
    std::string after;
    EXPECT_TRUE(waitUntil(
        [&] { return pixelsDiffering(before, after = shotOfTheGameWindow("after.png")) == "0"; }, 4s))
        << "the game window stayed unpainted during the attempt: " << wallPixels(after) << " wall pixels";

    std::this_thread::sleep_for(9s);  // the answer has come and gone
    EXPECT_EQ(server.requests().size(), 1u) << "presses made during the attempt were sent later";
    const std::string dialog = findWindow("^Registrera din po");
    ASSERT_FALSE(dialog.empty()) << "the answer 7 closed the dialog";
    // The game window, mapped again, may have taken the keyboard, as a click on it would.
    xdotool({"windowfocus", "--sync", dialog});
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitUntil([&] { return findWindow("^Registrera din po").empty(); }, 10s));
    chooseQuit();
    EXPECT_EQ(game->waitForExit(30s), 0);
}

// A server that takes the form and never answers, and one that answers a byte
// every three seconds (every wait on it short): either way the attempt ends
// within 30 s, and the button sends again ("Försök igen").
TEST_F(OnlineRegistrationE2e, ASilentServerLetsTheAttemptEndWithinThirtySeconds) {
    server.setSilent(true);
    const auto took = timeUntilTheAttemptEnds(60s);
    ASSERT_TRUE(took) << "the attempt was still running after a minute";
    // The bound, and room for the presses, one a second, to notice.
    EXPECT_LT(*took, 36s) << std::chrono::duration_cast<std::chrono::seconds>(*took).count() << " s";
    server.setSilent(false);
    xdotool({"key", "Escape"});
}

TEST_F(OnlineRegistrationE2e, AServerThatTricklesItsAnswerLetsTheAttemptEndWithinThirtySeconds) {
    expectATrickledAttemptToEnd(false);
}

// The wait for the headers is bounded too, not only each wait on the connection.
TEST_F(OnlineRegistrationE2e, AServerThatTricklesItsStatusLineLetsTheAttemptEndWithinThirtySeconds) {
    expectATrickledAttemptToEnd(true);
}

TEST_F(OnlineRegistrationE2e, WithoutABrowserTheLineNamesThePageButNotTheAddress) {
    if (UnderWine) GTEST_SKIP() << "the Windows program hands pages to the shell, which has no such line";
    server.setReply("3");
    startGame(false);
    std::this_thread::sleep_for(1s);
    logInFromTheMenu();
    ASSERT_TRUE(server.waitForRequests(1, 30000));
    const auto said = [&] { return readText(folder / "game.log"); };
    EXPECT_TRUE(waitUntil([&] { return said().find("/getpass.asp") != std::string::npos; }, 10s)) << said();
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitUntil([&] { return findWindow("^Registrera din po").empty(); }, 10s));
    chooseQuit();
    EXPECT_EQ(game->waitForExit(30s), 0);
    const std::string log = said();
    EXPECT_NE(log.find("cannot open the web page http://127.0.0.1:" + std::to_string(server.port()) +
                       "/getpass.asp: no browser could be started"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("example.se"), std::string::npos) << "the e-mail address was printed: " << log;
}

// A new game asks the service for its seed; one that takes the request and never
// answers holds up nothing: the game plays on, no second request goes out while
// the first is, and once its bound (5 s) has passed the next game asks again.
TEST_F(OnlineRegistrationE2e, ASilentServiceHoldsTheSeedRequestOnlyForItsBound) {
    server.setSilent(true);
    startGame(false);
    xdotool({"windowfocus", "--sync", gameWindow});
    // F1 until a game has started and asked: a key that reaches a program still
    // setting up, as wine's can be for a while, is lost.
    ASSERT_TRUE(waitUntil(
        [&] {
            xdotool({"key", "F1"});
            return server.waitForRequests(1, 1000);
        },
        90s))
        << "no game asked for its seed";
    const auto asked = std::chrono::steady_clock::now();
    const auto requests = server.requests();
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/biljett/");

    const std::string before = shotOfTheGameWindow("asked.png");
    std::this_thread::sleep_for(1500ms);
    EXPECT_NE(pixelsDiffering(before, shotOfTheGameWindow("playing.png")), "0") << "the game stood still";
    xdotool({"key", "F1"});  // another game at once: the first request is still out
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(server.requests().size(), 1u);

    ASSERT_TRUE(waitUntil(
        [&] {
            xdotool({"key", "F1"});
            return server.waitForRequests(2, 1000);
        },
        30s))
        << "the first request was never given up";
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 12s);
    chooseQuit();
    EXPECT_EQ(game->waitForExit(30s), 0);
}

}  // namespace
