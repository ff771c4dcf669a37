// The real program under Xvfb plays a game to its end and registers the score
// with the real service on 127.0.0.1, which plays the game's replay again under
// its own rules before the score reaches a board; the game plays on the seed the
// service dealt it as it started. Built for the Linux program and, with
// FROSTO_E2E_UNDER_WINE, for the Windows one: a replay recorded by the Windows
// program checked by the Linux service, the same bytes on both.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "protocol/seed_ticket.h"
#include "service/members/member_rules.h"
#include "service/tests/service_test_support.h"
#include "tests/e2e/game_on_display.h"
#include "world/replay.h"
#include "world/replay_player.h"

namespace {

using namespace e2e;
using namespace service;
using namespace service::servicetest;

const std::string Email = "vinnare@example.se";
const std::string Password = "hemligt9";

class VerifiedRegistrationE2e : public GameOnDisplayTest {
protected:
    void SetUp() override {
        GameOnDisplayTest::SetUp();
        const PasswordHasher hasher(testHashCost());
        ASSERT_TRUE(openStorage(database.address())
                        ->addMember(Email, emailKey(Email), hasher.hash(Password), std::nullopt, 0));
        // Only a score that its replay gives reaches a board, as by default.
        service = std::make_unique<ServiceProcess>(std::map<std::string, std::string>{
            {"FROSTO_SERVICE_DATABASE", database.address()}, {"FROSTO_UNVERIFIED_SCORES", "no"}});
        ASSERT_NE(service->port(), 0) << service->log();
    }
    void TearDown() override {
        GameOnDisplayTest::TearDown();
        service.reset();
    }

    std::string get(const std::string& path, int& status) {
        auto client = service->client();
        const auto response = client.Get(path);
        status = response ? response->status : 0;
        return response ? response->body : "";
    }

    // Presses F1 until the picture is no longer the finished game the program opens on:
    // a key that reaches a program still setting up, as wine's can be for a while on a
    // busy machine, is lost.
    bool startAGame() {
        std::string opening;
        // The opening picture, once whole: the maze on it and the menu bar's captions drawn.
        const bool shown = waitUntil(
            [&] {
                opening = shotOfTheGameWindow("opening.png");
                std::this_thread::sleep_for(300ms);
                return wallPixels(opening) > 10000 &&
                       pixelsDiffering(opening, shotOfTheGameWindow("opening-again.png")) == "0";
            },
            60s);
        return shown && waitUntil(
                            [&] {
                                xdotool({"key", "F1"});
                                return waitUntil(
                                    [&] {
                                        const std::string moved =
                                            pixelsDiffering(opening, shotOfTheGameWindow("started.png"));
                                        return !moved.empty() && moved != "0";
                                    },
                                    3s);
                            },
                            90s);
    }

    SqliteDatabase database;
    std::unique_ptr<ServiceProcess> service;
};

TEST_F(VerifiedRegistrationE2e, AGamePlayedToItsEndReachesTheBoardAsAVerifiedScore) {
    startProgram({{"FROSTO_SERVICE_HOST", service->host()}});
    xdotool({"windowfocus", "--sync", gameWindow});
    ASSERT_TRUE(startAGame()) << "F1 started no game: " << readText(folder / "game.log");
    // Along the bottom corridor for a while, eating dots; then the penguin stands
    // until the butterflies have caught it for the last time (a minute or two, far
    // more under wine on a busy machine).
    xdotool({"keydown", "Left"});
    std::this_thread::sleep_for(1500ms);
    xdotool({"keyup", "Left"});
    std::string prompt;
    ASSERT_TRUE(waitUntil([&] { return !(prompt = findWindow("^Registrera$")).empty(); }, 480s))
        << "the game did not end with the register prompt: " << readText(folder / "game.log");
    xdotool({"windowfocus", "--sync", prompt});
    xdotool({"key", "Return"});  // "Ja"

    std::string login;
    ASSERT_TRUE(
        waitUntil([&] { return !(login = findWindow("^Registrera din po.*ng \\([0-9]+\\)$")).empty(); }, 10s))
        << "no login dialog";
    std::smatch shown;
    const std::string title = xdotool({"getwindowname", login});
    ASSERT_TRUE(std::regex_search(title, shown, std::regex("\\(([0-9]+)\\)")));
    const std::string score = shown[1];
    ASSERT_NE(score, "0");
    xdotool({"windowfocus", "--sync", login});
    logIn(Email, Password);
    // "0": recorded, and the dialog closes. The service played the replay first.
    EXPECT_TRUE(waitUntil([&] { return findWindow("^Registrera din po").empty(); }, 60s))
        << "the dialog stayed open: " << service->log();

    int status = 0;
    const std::string board = get("/", status);
    EXPECT_EQ(status, 200);
    const auto storage = openStorage(database.address());
    const auto verified = storage->allTimeBests(10, false);
    ASSERT_EQ(verified.size(), 1u);
    EXPECT_EQ(std::to_string(verified[0].value), score);
    EXPECT_TRUE(storage->suspectForms(10).empty()) << storage->suspectForms(10)[0].reason;
    // The replay downloaded from the board plays the same game here, to the same last picture.
    auto client = service->client();
    Replay replay;
    ReplayOutcome again;
    ASSERT_TRUE(downloadAndPlayAgain(client, 1, replay, again));
    EXPECT_TRUE(again.ended);
    EXPECT_EQ(std::to_string(again.score), score);
    EXPECT_NE(replay.endChecksum, 0u);
    EXPECT_EQ(again.endChecksum, replay.endChecksum);
    // Played on the seed the service dealt as the game started.
    EXPECT_FALSE(verified[0].ownSeed);
    SeedTicket ticket;
    EXPECT_TRUE(parseSeedTicket(replay.ticket, ticket))
        << "no ticket in the replay: '" << replay.ticket << "'";
    EXPECT_EQ(replay.seed, ticket.seed);
    // On the board with the level the service's own run of it reached.
    EXPECT_TRUE(std::regex_search(board, firstBoardRow("vin…e@example.se", std::stoi(score), again.level, 1)))
        << board;

    chooseQuit();
    EXPECT_EQ(game->waitForExit(30s), 0);
}

}  // namespace
