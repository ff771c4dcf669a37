// The real program on an X server of the test's own, driven as a player would:
// xdotool presses its menus and types into its dialogs, ImageMagick looks at
// its window, a stand-in xdg-open writes down the pages it opens.
//
// With FROSTO_E2E_UNDER_WINE the program is the Windows one, which wine runs in
// a copy of the wine prefix named by FROSTO_E2E_WINE_PREFIX, so that a form goes
// through wine's own WinINet.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/wait_until.h"

namespace e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr bool UnderWine = FROSTO_E2E_UNDER_WINE;

using support::waitUntil;

inline std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A wine prefix of the test's own: the DLLs hard-linked to the fixture's prefix,
// the registry files, which wine rewrites, copied.
inline void copyWinePrefix(const fs::path& from, const fs::path& to) {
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

class GameOnDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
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
        display = support::startXvfb("1024x768x24", displayName);
        ASSERT_NE(display, nullptr) << "Xvfb did not start";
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

    // The game with these settings, the stand-in browser first on its PATH or no
    // browser at all, and its window found.
    void startProgram(std::map<std::string, std::string> settings, bool withBrowser = true) {
        const char* path = std::getenv("PATH");
        settings["PATH"] = withBrowser ? (folder / "bin").string() + ":" + (path ? path : "/usr/bin:/bin")
                                       : (folder / "nothing").string();
        settings.insert({{"DISPLAY", displayName},
                         {"SDL_AUDIODRIVER", "dummy"},
                         {"no_proxy", "127.0.0.1"},
                         {"LSAN_OPTIONS", "suppressions=" FROSTO_E2E_DIR "/lsan.supp:print_suppressions=0"}});
        std::vector<std::string> command{FROSTO_EXECUTABLE};
        if (UnderWine) command.insert(command.begin(), "wine");
        game = std::make_unique<support::ChildProcess>(command, wineEnvironment(settings),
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

    // Types both fields of the open login dialog and presses Return.
    void logIn(const std::string& email, const std::string& password) {
        xdotool({"type", "--delay", "30", email});
        xdotool({"key", "Tab"});
        xdotool({"type", "--delay", "30", password});
        xdotool({"key", "Return"});
    }

    // Opens the login dialog from the menu and logs in.
    void logInFromTheMenu(const std::string& email, const std::string& password) {
        chooseRegisterScore();
        ASSERT_TRUE(waitUntil([&] { return !findWindow("^Registrera din po").empty(); }, 10s))
            << "no login dialog";
        logIn(email, password);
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

    fs::path folder;
    std::string displayName;
    std::string gameWindow;
    std::unique_ptr<support::ChildProcess> display;
    std::unique_ptr<support::ChildProcess> game;
};

}  // namespace e2e
