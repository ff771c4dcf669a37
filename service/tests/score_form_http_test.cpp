// The score form over HTTP, as a client that is not the game may send it: too
// long, too often, or with the wrong verb. Each reply is one the game can act on.
#include <gtest/gtest.h>

#include "protocol/score_protocol.h"
#include "service/members/member_rules.h"
#include "service/tests/service_test_support.h"

namespace service {

namespace {

using namespace servicetest;

// Runs the service as a process of its own for each test and checks the HTTP status and the body
// it answers with. A test first calls start() with the environment settings it needs; until then
// service is null, and neither post() nor service->client() may be used. The database belongs to
// the fixture, so a test can open it beside the running service and see what was stored.
class ScoreFormHttpTest : public ::testing::Test {
protected:
    void start(std::map<std::string, std::string> settings) {
        const PasswordHasher hasher(testHashCost());
        // The member is added through a storage that is closed again at the end of this statement,
        // before the service opens the same database.
        ASSERT_TRUE(openStorage(database.address())
                        ->addMember("spelare@example.se", "spelare@example.se", hasher.hash("hemligt"),
                                    std::nullopt, 0));
        settings["FROSTO_SERVICE_DATABASE"] = database.address();
        service = std::make_unique<ServiceProcess>(settings);
        ASSERT_NE(service->port(), 0) << service->log();
    }
    // Each call makes a client of its own, so no connection is shared between posts. The result is
    // empty when no HTTP answer came, and must be tested before it is dereferenced wherever that
    // may happen.
    httplib::Result post(const std::string& body) {
        auto client = service->client();
        return client.Post(ScoreFormPath, body, "application/x-www-form-urlencoded");
    }

    SqliteDatabase database;
    std::unique_ptr<ServiceProcess> service;
};

TEST_F(ScoreFormHttpTest, ABodyPastTheLimitIsNotUnderstood) {
    start({});
    // The filler alone is as long as the limit, so the whole body is past it and gets 413. The
    // next form, with 5000 characters, stays under that limit and gets 400 instead; the body of
    // the reply is the same for both.
    const auto huge = post(GameFields().body() + "&f0=" + std::string(MaxFormBodyOnTheWire, 'A'));
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 413);
    EXPECT_EQ(huge->body, std::to_string(StatusNotUnderstood));
    const auto read = post(GameFields().body() + "&f0=" + std::string(5000, 'A'));
    EXPECT_EQ(read->status, 400);
    EXPECT_EQ(read->body, std::to_string(StatusNotUnderstood));
    // A form with a long replay is read to its end.
    const auto replay = post(GameFields().body() + "&fc=" + std::string(MaxReplayFieldLength, 'A'));
    ASSERT_TRUE(replay);
    // Just the HTTP status is checked: the field is at its greatest length and is let through,
    // whatever is then decided about it as a replay.
    EXPECT_EQ(replay->status, 200);
}

TEST_F(ScoreFormHttpTest, AClientThatFloodsIsToldToTryLater) {
    start({{"FROSTO_SERVICE_RATE", "3"}});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(post(GameFields{.score = 100 + 5 * i}.body())->body, "0") << i;
    }
    const auto slowed = post(GameFields{.score = 200}.body());
    EXPECT_EQ(slowed->status, 429);
    EXPECT_EQ(slowed->body, std::to_string(StatusTryLater));
    // The three accepted forms scored 100, 105 and 110. A best of 110 and not 200 shows that the
    // form answered with 429 was not stored.
    EXPECT_EQ(openStorage(database.address())->bestScores(0, INT64_MAX, 10).at(0).value, 110);
    // The pages still show; only posts count.
    auto client = service->client();
    EXPECT_EQ(client.Get("/")->status, 200);
}

TEST_F(ScoreFormHttpTest, PagesAreRateLimitedApartAndHigher) {
    // With one count for both, the second page would already be past the form's limit of 1. Three
    // pages pass, the fourth is refused, and the one form allowed still goes through afterwards.
    start({{"FROSTO_SERVICE_RATE", "1"}, {"FROSTO_SERVICE_READ_RATE", "3"}});
    auto client = service->client();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(client.Get("/")->status, 200) << i;
    const auto slowed = client.Get("/");
    EXPECT_EQ(slowed->status, 429);
    EXPECT_EQ(slowed->get_header_value("Retry-After"), "60");
    // The form has its own count; the load balancer's health check none.
    EXPECT_EQ(post(GameFields().body())->body, "0");
    EXPECT_EQ(client.Get("/health")->status, 200);
}

TEST_F(ScoreFormHttpTest, BehindAProxyEachPlayerIsCountedByTheAddressItForwardsFor) {
    // The test connects from the address named here as a proxy, which is why its X-Forwarded-For
    // header is heeded.
    start({{"FROSTO_SERVICE_RATE", "2"}, {"FROSTO_SERVICE_PROXIES", "127.0.0.1"}});
    auto client = service->client();
    const auto from = [&](const char* address, int score) {
        return client
            .Post(ScoreFormPath, {{"X-Forwarded-For", address}}, GameFields{.score = score}.body(),
                  "application/x-www-form-urlencoded")
            ->status;
    };
    EXPECT_EQ(from("10.0.0.1", 100), 200);
    // The last address in the list is the one counted. This is thus the second form from the same
    // player, and the next one passes the limit of 2; counting the first address would let that
    // one through.
    EXPECT_EQ(from("192.0.2.9, 10.0.0.1", 105), 200);
    EXPECT_EQ(from("10.0.0.1", 110), 429);
    EXPECT_EQ(from("10.0.0.2", 115), 200);
}

TEST_F(ScoreFormHttpTest, AGetOfTheFormIsAnswered) {
    start({});
    auto client = service->client();
    const auto answer = client.Get(ScoreFormPath);
    ASSERT_TRUE(answer);
    // Only a POST carries a form, yet the 404 still has a status number as its body, which the
    // game can read.
    EXPECT_EQ(answer->status, 404);
    EXPECT_EQ(answer->body, std::to_string(StatusNotUnderstood));
}

}  // namespace

}  // namespace service
