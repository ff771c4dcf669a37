// Connections that send nothing, or a header a byte at a time, as an attacker
// holds them: the service keeps answering everyone else, closes them after their
// deadlines, and bounds how many one address may hold.
#include <gtest/gtest.h>

#include "protocol/score_protocol.h"
#include "service/tests/raw_connection.h"
#include "service/tests/service_test_support.h"

namespace service {

namespace {

using namespace servicetest;

void addMember(const std::string& database) {
    const PasswordHasher hasher(testHashCost());
    openStorage(database)->addMember("spelare@example.se", "spelare@example.se", hasher.hash("hemligt"),
                                     std::nullopt, 0);
}

TEST(HeldConnectionsTest, IdleAndSlowConnectionsNeitherKeepOthersOutNorStay) {
    SqliteDatabase database;
    addMember(database.address());
    ServiceProcess service({{"FROSTO_SERVICE_DATABASE", database.address()},
                            {"FROSTO_SERVICE_IDLE_SECONDS", "4"},
                            {"FROSTO_SERVICE_REQUEST_SECONDS", "4"},
                            {"FROSTO_SERVICE_CONNECTIONS_PER_CLIENT", "5000"},
                            {"FROSTO_SERVICE_RATE", "1000"}});
    ASSERT_NE(service.port(), 0) << service.log();

    std::vector<std::unique_ptr<RawConnection>> idle, slow;
    for (int i = 0; i < 1000; ++i) idle.push_back(std::make_unique<RawConnection>(service.port()));
    for (int i = 0; i < 200; ++i) {
        slow.push_back(std::make_unique<RawConnection>(service.port()));
        slow.back()->send("GET / HTTP/1.1\r\nHost: frosto\r\n");
    }
    for (const auto& held : idle) ASSERT_TRUE(held->connected());

    // Everyone else is answered, over one connection kept alive and over new ones.
    auto client = service.client();
    client.set_keep_alive(true);
    for (int i = 0; i < 20; ++i) {
        const auto reply = client.Post(ScoreFormPath, GameFields{.score = 100 + 5 * i}.body(),
                                       "application/x-www-form-urlencoded");
        ASSERT_TRUE(reply) << i;
        EXPECT_EQ(reply->body, "0");
        // The slow ones keep sending their header, a line now and then.
        for (const auto& held : slow) held->send("X-Slow: " + std::to_string(i) + "\r\n");
        const auto page = service.client().Get("/");
        ASSERT_TRUE(page) << i;
        EXPECT_EQ(page->status, 200);
    }
    EXPECT_EQ(openStorage(database.address())->bestScores(0, INT64_MAX, 1).at(0).value, 195);

    // Past their deadlines, both kinds are closed.
    for (const auto& held : idle) ASSERT_TRUE(held->closedWithin(10s));
    for (const auto& held : slow) ASSERT_TRUE(held->closedWithin(10s));
}

TEST(HeldConnectionsTest, ConnectionsAreBoundedPerAddressAndAFullTableMakesRoom) {
    SqliteDatabase database;
    ServiceProcess service({{"FROSTO_SERVICE_DATABASE", database.address()},
                            {"FROSTO_SERVICE_METRICS_LISTEN", "127.0.0.1:0"},
                            {"FROSTO_SERVICE_CONNECTIONS", "5"},
                            {"FROSTO_SERVICE_CONNECTIONS_PER_CLIENT", "3"}});
    ASSERT_NE(service.port(), 0) << service.log();
    const auto heldFrom = [&](const char* address, int count) {
        std::vector<std::unique_ptr<RawConnection>> held;
        for (int i = 0; i < count; ++i) {
            held.push_back(std::make_unique<RawConnection>(service.port(), address));
            std::this_thread::sleep_for(20ms);  // in a known order
        }
        return held;
    };
    auto first = heldFrom("127.0.0.2", 3);
    RawConnection fourthFromFirst(service.port(), "127.0.0.2");
    EXPECT_TRUE(fourthFromFirst.closedWithin(5s));
    auto second = heldFrom("127.0.0.3", 2);

    // The table is full: a new client is served at once, in the place of the one that waited longest.
    const auto asked = std::chrono::steady_clock::now();
    const auto page = service.client().Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s);
    EXPECT_TRUE(first[0]->closedWithin(1s));
    for (std::size_t i = 1; i < first.size(); ++i) EXPECT_FALSE(first[i]->closedWithin(0ms)) << i;
    for (const auto& held : second) EXPECT_FALSE(held->closedWithin(0ms));

    httplib::Client metrics("127.0.0.1", service.metricsPort());
    const auto counts = metrics.Get("/metrics");
    ASSERT_TRUE(counts);
    EXPECT_NE(counts->body.find("frosto_connections_total{outcome=\"evicted\"} 1\n"), std::string::npos)
        << counts->body;
    EXPECT_NE(counts->body.find("frosto_connections_total{outcome=\"refused\"} 1\n"), std::string::npos);
}

TEST(HeldConnectionsTest, TheWaitForARequestShortensAsTheTableFills) {
    SqliteDatabase database;
    ServiceProcess service({{"FROSTO_SERVICE_DATABASE", database.address()},
                            {"FROSTO_SERVICE_IDLE_SECONDS", "60"},
                            {"FROSTO_SERVICE_CONNECTIONS", "4"}});
    ASSERT_NE(service.port(), 0) << service.log();
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<RawConnection>(service.port()));
        std::this_thread::sleep_for(50ms);  // each counted before the next
    }
    // The one that filled the table waits a second, the first its full minute.
    EXPECT_TRUE(held.back()->closedWithin(5s));
    EXPECT_FALSE(held.front()->closedWithin(0ms));
}

}  // namespace

}  // namespace service
