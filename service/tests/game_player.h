// The real game on the headless backend: plays a game to its end and registers the
// best score through the game's own submission code with a service the test started.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "online/score_record.h"
#include "service/tests/service_test_support.h"
#include "tests/online_test_support.h"
#include "tests/process_environment.h"
#include "tests/program_test_support.h"
#include "world/guarded_counter.h"

namespace service {

namespace servicetest {

constexpr const char* GameBytes = "the game as released";

// What the player saw of one registration.
struct Registration {
    std::int32_t status = -100;
    std::int32_t bestScore = 0;  // the best score of the run as the login dialog opened
    std::vector<std::string> pages;
};

class GamePlayerTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        headless::setExecutablePath(gameFile.path());
    }
    void TearDown() override {
        serviceHost.reset();
        ASSERT_TRUE(onlinetest::reloadSettings());
        ProgramTest::TearDown();
    }

    // The game registers with this service from now on.
    void registerWith(const ServiceProcess& service) {
        serviceHost =
            std::make_unique<onlinetest::ScopedSetting>("FROSTO_SERVICE_HOST", service.host().c_str());
        ASSERT_TRUE(onlinetest::reloadSettings());
    }

    // Plays a game to its end (the penguin goes left along its corridor, eating dots),
    // says "Ja" to the register prompt and logs in.
    Registration playAndRegister(const std::string& email, const std::string& password, bool tamper = false) {
        Registration result;
        headless::scriptDialog([](headless::ScriptedDialog& prompt) { prompt.press(1); });
        headless::scriptDialog([&](headless::ScriptedDialog& login) {
            login.type(1003, email);
            login.type(1004, password);
            result.bestScore = bestScore.value();
            login.press(1);
            result.status = scoreRecord.status;
            if (!login.ended()) login.press(2);
        });
        ProgramScript script;
        script.then(3, startGame)
            .then(5, [] { headless::setKeyHeld(platform::Key::Left, true); })
            .then(60, [tamper] {
                headless::releaseAllKeys();
                if (tamper) tamperDetected = tamperSeenInRun = true;  // as the counter guard raises them
                // The butterflies end the game: its replay is the whole game, as the service wants it.
                closeOnceRegistered();
            });
        run(script);
        result.pages = headless::openedPages();
        return result;
    }

private:
    // Closes the program once the game has ended and its registration has run.
    static void closeOnceRegistered(std::size_t framesLeft = 20000) {
        headless::atFrame(headless::presentCount() + 10, [framesLeft] {
            // The prompt was raised, and its dialogs run in that same pass of the main loop.
            if (lastOfferedBest > 0 || framesLeft < 10) {
                headless::postCloseRequest();
                return;
            }
            closeOnceRegistered(framesLeft - 10);
        });
    }

    std::unique_ptr<onlinetest::ScopedSetting> serviceHost;
    onlinetest::ScopedVariable noProxy{"no_proxy", "127.0.0.1"};
    onlinetest::TemporaryFile gameFile{"frosto-game", GameBytes};
};

}  // namespace servicetest

}  // namespace service
