// The real game against the real service: a headless run plays, ends with a new
// best score and registers it through the game's own submission code, on SQLite
// and on PostgreSQL.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "protocol/fingerprint.h"
#include "service/basics/calendar.h"
#include "service/members/member_rules.h"
#include "service/operating/service_settings.h"
#include "service/tests/game_player.h"
#include "world/replay.h"
#include "world/replay_player.h"

namespace service {

namespace {

using namespace servicetest;

// Every test here runs once for each database named at the end of the file. SetUp makes the
// database and enters one member directly into its storage. A test then calls startService, which
// starts the service on that database and points the game at it, and only after that
// playAndRegister. What the game saw is compared with the service's leaderboard page, or with the
// storage where the page shows nothing.
constexpr const char* MemberEmail = "spelare@example.se";
constexpr const char* MemberPassword = "h\xE4mligt";  // "hämligt" as the game sends it, in Windows-1252

// Whole days since the epoch in UTC, so the offset moves the date by calendar days whatever the
// hour.
std::string today(int offset) {
    const auto now = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return dayText(now.time_since_epoch().count() + offset);
}

// The hash and the byte count in decimal with a colon between, the form in which
// FROSTO_RELEASED_BUILDS gets its builds below.
std::string buildOf(const std::string& bytes) {
    Fingerprint fingerprint;
    fingerprint.add(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return std::to_string(fingerprint.hash()) + ":" + std::to_string(fingerprint.byteCount());
}

class GameRegistrationTest : public GamePlayerTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        GamePlayerTest::SetUp();
        database = makeDatabase(GetParam());
        ASSERT_TRUE(database->ready());
        const PasswordHasher hasher(testHashCost());
        const auto storage = openStorage(database->address());
        ASSERT_TRUE(storage->addMember(MemberEmail, emailKey(MemberEmail), hasher.hash(MemberPassword),
                                       std::nullopt, 0));
    }

    void startService(std::map<std::string, std::string> settings = {}) {
        settings["FROSTO_SERVICE_DATABASE"] = database->address();
        // emplace leaves a start day the test has given itself, while the database above is always
        // this test's own. Starting three days back makes today day 4 of a 28-day period, so a run
        // that passes midnight stays inside it.
        settings.emplace("FROSTO_COMPETITION_START", today(-3));
        service = std::make_unique<ServiceProcess>(settings);
        ASSERT_NE(service->port(), 0) << service->log();
        registerWith(*service);
    }

    std::string page(const std::string& path) const { return "http://" + service->host() + path; }

    // A failed request gives a response that tests false, so it is checked before its status. The
    // substitute text then shows up in the messages of the checks that print the board.
    std::string leaderboards() const {
        auto client = service->client();
        const auto response = client.Get("/");
        return response && response->status == 200 ? response->body : "(no page)";
    }

    // Members are destroyed in reverse order, so the service goes before the database it works on.
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<ServiceProcess> service;
};

TEST_P(GameRegistrationTest, AMembersBestScoreIsRecordedAndShownOnTheLeaderboards) {
    startService({{"FROSTO_UNVERIFIED_SCORES", "no"}});  // only a score its replay gives reaches a board
    const Registration registration = playAndRegister(MemberEmail, MemberPassword);
    EXPECT_EQ(registration.status, StatusRecorded) << service->log();
    ASSERT_GT(registration.bestScore, 0);  // the penguin ate something on its way
    EXPECT_TRUE(registration.pages.empty());
    EXPECT_EQ(bestScore.value(), 0);  // the game takes the registration as done
    const std::string board = leaderboards();
    // The table must follow the heading directly, which shows that today's board has rows and not
    // the text for an empty day.
    EXPECT_NE(board.find("Dagens topplista</h2>\n<table class=\"tavla\">"), std::string::npos) << board;
    EXPECT_EQ(board.find(MemberEmail), std::string::npos) << "the address is never shown whole";

    // The replay downloaded from the board plays the same game again, to the same last picture.
    auto client = service->client();
    Replay replay;
    ReplayOutcome again;
    // Replay 1 is the first one kept in a new database. The 404 for number 2 at the end shows that
    // one registration left only one.
    ASSERT_TRUE(downloadAndPlayAgain(client, 1, replay, again));
    EXPECT_TRUE(again.ended);
    EXPECT_EQ(again.score, registration.bestScore);
    EXPECT_EQ(again.endChecksum, replay.endChecksum);
    // Two checksums that were never set would also be equal, so the comparison above counts only
    // if this one is not zero.
    EXPECT_NE(replay.endChecksum, 0u);
    // The board tells the level the game reached, as the service's own run of it saw it.
    ASSERT_GE(again.level, 1);
    EXPECT_NE(board.find("<th>Poäng</th><th>bana</th><th>Datum</th><th>Repris</th>"), std::string::npos)
        << board;
    // The board keeps the first three letters and the last one before the @: "spelare" becomes
    // "spe…e".
    EXPECT_TRUE(
        std::regex_search(board, firstBoardRow("spe…e@example.se", registration.bestScore, again.level, 1)))
        << board;
    EXPECT_EQ(client.Get("/repris/2")->status, 404);
}

TEST_P(GameRegistrationTest, AnUnknownMemberIsSentToTheMembershipPage) {
    startService();
    const Registration registration = playAndRegister("okand@example.se", MemberPassword);
    EXPECT_EQ(registration.status, StatusUnknownMember);
    EXPECT_EQ(registration.pages, std::vector<std::string>{page("/registrera/")});
    EXPECT_NE(leaderboards().find("Inga poäng registrerade i dag ännu."), std::string::npos);
}

TEST_P(GameRegistrationTest, AWrongPasswordIsSentToTheForgottenPasswordPage) {
    startService();
    // The capitals matter: the answer is a wrong password and not an unknown member, so the
    // address is found whatever its case.
    const Registration registration = playAndRegister("Spelare@Example.se", "fel");
    EXPECT_EQ(registration.status, StatusWrongPassword);
    // The address comes back as the player typed it, with the @ percent-encoded as %40 for the
    // query.
    EXPECT_EQ(registration.pages, std::vector<std::string>{page("/getpass.asp?mail=Spelare%40Example.se")});
}

TEST_P(GameRegistrationTest, AnOlderBuildIsRecordedAndToldOfTheNewVersion) {
    // The fixture's executable holds GameBytes, so the first entry is the running build and the
    // second a release it does not have.
    startService({{"FROSTO_RELEASED_BUILDS", buildOf(GameBytes) + "," + buildOf("the next release")}});
    const Registration registration = playAndRegister(MemberEmail, MemberPassword);
    EXPECT_EQ(registration.status, StatusRecorded);
    EXPECT_EQ(registration.pages, std::vector<std::string>{page("/version.asp?gameid=8")});
    // The notice costs the member nothing: the score stands on the board as usual.
    EXPECT_NE(leaderboards().find("<td>spe…e@example.se</td><td>" + std::to_string(registration.bestScore)),
              std::string::npos);
}

TEST_P(GameRegistrationTest, ATamperedGameNeverReachesALeaderboardButIsKeptForTheOperator) {
    startService();
    const Registration registration = playAndRegister(MemberEmail, MemberPassword, true);
    EXPECT_EQ(registration.status, StatusNotRecorded);
    // With a best score of 0 the negated score checked below would look the same as an untouched
    // one.
    ASSERT_GT(registration.bestScore, 0);
    EXPECT_NE(leaderboards().find("Inga poäng registrerade i dag ännu."), std::string::npos);
    const auto kept = openStorage(database->address())->suspectForms(10);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].email, MemberEmail);
    // A tampered run arrives with its score negated: a best of 120 is kept as -120.
    EXPECT_EQ(kept[0].report.score, -registration.bestScore);
    EXPECT_NE(kept[0].reason.find("tampered"), std::string::npos);
}

// The generator puts the database's name in the test's name instead of an index. Such names may
// hold only letters, digits and underscores, which a new value must respect too.
INSTANTIATE_TEST_SUITE_P(Databases, GameRegistrationTest, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace service
