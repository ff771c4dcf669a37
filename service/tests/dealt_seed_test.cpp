// The service deals the seed: a game played on a ticket from /biljett/ registers as
// dealt, and a ticket counts once, on its day, only as the service signed it; a game
// on its own seed registers marked, or is kept off when the operator says so.
#include <gtest/gtest.h>

#include <ctime>

#include "platform/headless/headless.h"
#include "protocol/form_text.h"
#include "protocol/score_protocol.h"
#include "protocol/seed_ticket.h"
#include "service/scores/competition.h"
#include "service/scores/seed_dealer.h"
#include "service/tests/service_test_support.h"
#include "world/world.h"

namespace service {

namespace {

using namespace servicetest;

class DealtSeedTest : public ::testing::Test {
protected:
    void start(std::map<std::string, std::string> settings) {
        const PasswordHasher hasher(testHashCost());
        openStorage(database.address())
            ->addMember("spelare@example.se", "spelare@example.se", hasher.hash("hemligt"), std::nullopt, 0);
        settings["FROSTO_SERVICE_DATABASE"] = database.address();
        settings["FROSTO_UNVERIFIED_SCORES"] = "no";
        service = std::make_unique<ServiceProcess>(settings);
        ASSERT_NE(service->port(), 0) << service->log();
    }

    std::string dealt() {
        auto client = service->client();
        const auto answer = client.Get(SeedTicketPath);
        if (!answer || answer->status != 200) return "";
        EXPECT_EQ(answer->get_header_value("Content-Type").rfind("text/plain", 0), 0u);
        EXPECT_EQ(answer->get_header_value("Cache-Control"), "no-store");
        return answer->body;
    }

    // A game on `ticket`'s seed (or on `seed` of its own when there is none): the
    // penguin goes `way` for a while, then stands until it is caught for the last time.
    std::string play(const std::string& ticket, std::uint32_t seed, platform::Key way) {
        SeedTicket parsed;
        if (parseSeedTicket(ticket, parsed)) seed = parsed.seed;
        const PlayedGame game = playToTheEnd(seed, [&](World& world) {
            world.replay.ticket = ticket;
            headless::setKeyHeld(way, true);
            for (int tick = 0; tick < 100; ++tick) world.tick();
        });
        auto client = service->client();
        const GameFields form{.score = game.score,
                              .elapsedMs = game.elapsedMs,
                              .replay = encodeFormBytes(packReplay(game.replay))};
        const auto answer = client.Post(ScoreFormPath, form.body(), "application/x-www-form-urlencoded");
        return answer ? answer->body : "no answer";
    }

    std::string lastSuspicion() {
        const auto kept = openStorage(database.address())->suspectForms(100);
        return kept.empty() ? "" : kept.back().reason;
    }

    SqliteDatabase database;
    std::unique_ptr<ServiceProcess> service;
};

TEST_F(DealtSeedTest, ATicketCountsOnceAsTheServiceSignedItAndOnItsDay) {
    start({});
    const std::string ticket = dealt();
    SeedTicket parsed;
    ASSERT_TRUE(parseSeedTicket(ticket, parsed)) << ticket;
    EXPECT_NEAR(static_cast<double>(parsed.dealtAt), static_cast<double>(std::time(nullptr)), 5);
    EXPECT_NE(dealt(), ticket) << "each game is dealt a seed of its own";

    EXPECT_EQ(play(ticket, 0, platform::Key::Left), "0") << lastSuspicion();
    const auto board = openStorage(database.address())->allTimeBests(10, false);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_FALSE(board[0].ownSeed);

    // The same ticket for another game, one dealt the day before yesterday, and one
    // the service never signed: each refused with its reason.
    SeedDealer sameKey(openStorage(database.address())->lastingValue("seed_key", ""));
    std::string forged = dealt();
    forged.back() = forged.back() == '0' ? '1' : '0';
    const struct {
        const char* what;
        std::string ticket;
        const char* reason;
    } refusals[] = {
        {"used twice", ticket, "ticket: the seed's ticket was used for another game"},
        {"too old", sameKey.deal(std::time(nullptr) - 2 * SecondsPerDay),
         "ticket: the seed's ticket was dealt too long ago"},
        {"forged", forged, "ticket: the seed's ticket is not signed by this service"},
    };
    for (const auto& refusal : refusals) {
        EXPECT_EQ(play(refusal.ticket, 0, platform::Key::Right), std::to_string(StatusNotRecorded))
            << refusal.what;
        EXPECT_EQ(lastSuspicion(), refusal.reason) << refusal.what;
    }
    EXPECT_EQ(openStorage(database.address())->allTimeBests(10, false).size(), 1u);
}

TEST_F(DealtSeedTest, AGameOnItsOwnSeedRegistersMarked) {
    start({});
    EXPECT_EQ(play("", 4711, platform::Key::Left), "0") << lastSuspicion();
    const auto board = openStorage(database.address())->allTimeBests(10, false);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_TRUE(board[0].ownSeed);
    auto client = service->client();
    const auto page = client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find(std::to_string(board[0].value) + "°</td>"), std::string::npos);
    EXPECT_NE(page->body.find("° eget frö"), std::string::npos);
}

TEST_F(DealtSeedTest, WithOwnSeedsKeptOffAGameOnItsOwnSeedIsKeptForTheOperator) {
    start({{"FROSTO_OWN_SEED_SCORES", "no"}});
    EXPECT_EQ(play("", 4711, platform::Key::Left), std::to_string(StatusNotRecorded));
    EXPECT_EQ(lastSuspicion(), "own seed: the game was not played on a seed the service dealt");
    EXPECT_TRUE(openStorage(database.address())->allTimeBests(10).empty());
    EXPECT_EQ(play(dealt(), 0, platform::Key::Left), "0") << lastSuspicion();
}

}  // namespace

}  // namespace service
