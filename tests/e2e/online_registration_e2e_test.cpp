// The real program under Xvfb registers a score with a score server of the
// test's own on 127.0.0.1: menu, login dialog, typed fields, the form on the
// wire, what the program does with the answers "0" and "3", and how it behaves
// while a slow server keeps it waiting.
//
// Built twice: for the Linux program, and with FROSTO_E2E_UNDER_WINE for the
// Windows program, which wine runs in a copy of the wine prefix named by
// FROSTO_E2E_WINE_PREFIX, so that the form goes through wine's own WinINet.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "online/protocol/fingerprint.h"
#include "tests/support/child_process.h"
#include "tests/support/score_server.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The key the game is given for this test, and its bytes for reading the form back.
constexpr const char* KeySetting = "0011 2233 4455 6677";
constexpr unsigned char Key[8] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};

// ASCII only: xdotool types other letters by remapping keys for a moment, which
// a busy machine can miss. The "+" and "@" show the percent-encoding of the page.
const std::string Email = "e2e+test@example.se";
const std::string Password = "hemligt9";

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
        if (condition()) return true;
        std::this_thread::sleep_for(100ms);
    }
    return condition();
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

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

constexpr bool UnderWine = FROSTO_E2E_UNDER_WINE;

// A wine prefix of the test's own: the DLLs hard-linked to the fixture's prefix,
// the registry files, which wine rewrites, copied.
void copyWinePrefix(const fs::path& from, const fs::path& to) {
    fs::copy(
        from, to,
        fs::copy_options::recursive | fs::copy_options::create_hard_links | fs::copy_options::copy_symlinks);
    for (const auto& entry : fs::directory_iterator(from)) {
        if (entry.path().extension() != ".reg") continue;
        const fs::path copy = to / entry.path().filename();
        fs::remove(copy);
        fs::copy_file(entry.path(), copy);
    }
}

class OnlineRegistrationE2e : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(server.port(), 0);
        folder = fs::temp_directory_path() / ("frosto-online-e2e-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder / "bin");
        // The stand-in browser: it only writes down the address it was given.
        const fs::path opener = folder / "bin" / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (folder / "pages.txt").string()
                              << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        if (UnderWine) {
            const char* prefix = std::getenv("FROSTO_E2E_WINE_PREFIX");
            ASSERT_TRUE(prefix != nullptr && fs::is_directory(fs::path(prefix) / "drive_c"))
                << "FROSTO_E2E_WINE_PREFIX names no wine prefix";
            copyWinePrefix(prefix, folder / "wine");
        }
        startDisplay();
    }
    void TearDown() override {
        game.reset();
        if (UnderWine) support::runAndCapture({"wineserver", "-k"}, wineEnvironment({}), 10s);
        display.reset();
        fs::remove_all(folder);
    }

    std::vector<std::string> wineEnvironment(std::map<std::string, std::string> changes) {
        // Wine keeps its server's folder under TMPDIR and never removes it: in ours it goes with it.
        changes.insert({{"WINEPREFIX", (folder / "wine").string()},
                        {"TMPDIR", folder.string()},
                        {"WINEDEBUG", "-all"},
                        {"WINEDLLOVERRIDES", "mscoree,mshtml="}});
        return support::environmentWith(changes, {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"});
    }

    void startDisplay() {
        display = support::startXvfb("1024x768x24", displayName);
        ASSERT_NE(display, nullptr) << "Xvfb did not start";
    }

    // The game, with the stand-in browser first on its PATH, or with no browser at all.
    void startGame(bool withBrowser = true) {
        const char* path = std::getenv("PATH");
        const std::string searched = withBrowser
                                         ? (folder / "bin").string() + ":" + (path ? path : "/usr/bin:/bin")
                                         : (folder / "nothing").string();
        std::vector<std::string> command{FROSTO_EXECUTABLE};
        if (UnderWine) command.insert(command.begin(), "wine");
        game = std::make_unique<support::ChildProcess>(
            command,
            wineEnvironment(
                {{"DISPLAY", displayName},
                 {"PATH", searched},
                 {"SDL_AUDIODRIVER", "dummy"},
                 {"FROSTO_SERVICE_HOST", "127.0.0.1:" + std::to_string(server.port())},
                 {"FROSTO_SCRAMBLE_KEY", KeySetting},
                 {"no_proxy", "127.0.0.1"},
                 {"LSAN_OPTIONS", "suppressions=" FROSTO_E2E_DIR "/lsan.supp:print_suppressions=0"}}),
            (folder / "game.log").string());
        ASSERT_TRUE(game->started());
        // Wine's first start in a fresh prefix is slow on a busy machine.
        const auto windowWait = UnderWine ? 90s : 30s;
        ASSERT_TRUE(waitUntil([&] { return !(gameWindow = findWindow("^Frosto$")).empty(); }, windowWait));
    }

    // Runs xdotool on the test's display and returns what it printed.
    std::string xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        return support::runAndCapture(args, support::environmentWith({{"DISPLAY", displayName}}), 10s);
    }

    std::string findWindow(const std::string& pattern) {
        std::string found = xdotool({"search", "--name", pattern});
        return found.substr(0, found.find('\n'));
    }

    // Opens the menu at x (window pixels), the menuIndex-th from 0, and chooses
    // its item (from 1) by the keyboard. Windows menus open by the keyboard
    // alone: F10, then Right to the menu.
    void chooseMenuItem(int x, int menuIndex, int item) {
        std::vector<std::string> keys{"key", "--delay", "200"};
        if (UnderWine) {
            xdotool({"windowfocus", "--sync", gameWindow});
            keys.push_back("F10");
            for (int i = 0; i < menuIndex; ++i) keys.push_back("Right");
        } else {
            xdotool({"mousemove", "--window", gameWindow, std::to_string(x), "10", "click", "1"});
            std::this_thread::sleep_for(500ms);
        }
        for (int i = 0; i < item; ++i) keys.push_back("Down");
        keys.push_back("Return");
        xdotool(keys);
    }

    // Menu "Koppla upp", first item "Registrera high-score".
    void chooseRegisterScore() { chooseMenuItem(145, 2, 1); }

    // Menu "Spel", third item "Avsluta (Alt-F4)".
    void chooseQuit() { chooseMenuItem(22, 0, 3); }

    std::string pages() { return readText(folder / "pages.txt"); }

    // Opens the login dialog from the menu, types both fields and presses Return.
    void logInFromTheMenu() {
        chooseRegisterScore();
        ASSERT_TRUE(waitUntil([&] { return !findWindow("^Registrera din po").empty(); }, 10s))
            << "no login dialog";
        xdotool({"type", "--delay", "30", Email});
        xdotool({"key", "Tab"});
        xdotool({"type", "--delay", "30", Password});
        xdotool({"key", "Return"});
    }

    // A picture of the game window as the screen shows it, the dialog over it included.
    std::string shotOfTheGameWindow(const std::string& name) {
        const std::string path = (folder / name).string();
        support::runAndCapture({"import", "-window", gameWindow, path},
                               support::environmentWith({{"DISPLAY", displayName}}), 10s);
        return path;
    }

    // How many pixels of two pictures differ, as ImageMagick counts them ("" when it cannot).
    std::string pixelsDiffering(const std::string& one, const std::string& other) {
        return support::runAndCapture({"compare", "-metric", "AE", one, other, "null:"},
                                      support::environmentWith({}), 10s);
    }

    // Pixels of about the maze walls' blue in a picture.
    int wallPixels(const std::string& picture) {
        const std::string count = support::runAndCapture(
            {"convert", picture, "-fuzz", "12%", "-fill", "black", "+opaque", "rgb(50,90,180)", "-fill",
             "white", "-opaque", "rgb(50,90,180)", "-format", "%[fx:round(mean*w*h)]", "info:"},
            support::environmentWith({}), 10s);
        return count.empty() ? 0 : std::atoi(count.c_str());
    }

    support::ScoreServer server;
    fs::path folder;
    std::string displayName;
    std::string gameWindow;
    std::unique_ptr<support::ChildProcess> display;
    std::unique_ptr<support::ChildProcess> game;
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
    xdotool({"type", "--delay", "30", Email});
    xdotool({"key", "Tab"});
    xdotool({"type", "--delay", "30", Password});
    xdotool({"key", "Return"});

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
    ASSERT_GT(wallPixels(before), 10000) << "the maze is not on the screen to begin with";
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

// A server that takes the form and never answers: the attempt still ends within
// 30 s, and the button sends again ("Försök igen"). Presses during the attempt
// are not heard, so the first request after the first shows that it ended.
TEST_F(OnlineRegistrationE2e, ASilentServerLetsTheAttemptEndWithinThirtySeconds) {
    server.setSilent(true);
    startGame();
    std::this_thread::sleep_for(1s);
    logInFromTheMenu();
    ASSERT_TRUE(server.waitForRequests(1, 30000)) << "nothing reached the score server";
    const auto sent = std::chrono::steady_clock::now();
    const bool again = waitUntil(
        [&] {
            xdotool({"key", "Return"});
            return server.waitForRequests(2, 1000);
        },
        60s);
    const auto took = std::chrono::steady_clock::now() - sent;
    ASSERT_TRUE(again) << "the attempt was still running after a minute";
    // The bound, and room for the presses, one a second, to notice.
    EXPECT_LT(took, 36s) << std::chrono::duration_cast<std::chrono::seconds>(took).count() << " s";
    server.setSilent(false);
    xdotool({"key", "Escape"});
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

}  // namespace
