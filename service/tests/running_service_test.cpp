// The service as an operator runs it: a health check for the load balancer that
// fails while the database takes no write, and a liveness answer that does not,
// metrics for Prometheus on an address of their own, an access log in the
// combined format, and a stop on SIGTERM that answers the requests in flight.
#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <thread>
#include <vector>

#include "protocol/score_protocol.h"
#include "service/storage/postgres_connection.h"
#include "service/tests/service_test_support.h"

namespace service {

namespace {

using namespace servicetest;

void addMember(const std::string& database, HashCost cost) {
    const PasswordHasher hasher(cost);
    openStorage(database)->addMember("spelare@example.se", "spelare@example.se", hasher.hash("hemligt"),
                                     std::nullopt, 0);
}

httplib::Result postForm(const ServiceProcess& service, const GameFields& fields) {
    auto client = service.client();
    return client.Post(ScoreFormPath, fields.body(), "application/x-www-form-urlencoded");
}

// The samples of a Prometheus text, each line checked against the format.
std::map<std::string, double> parseMetrics(const std::string& text) {
    std::map<std::string, double> samples;
    const std::regex sample(R"(([a-z_]+(\{[a-z_]+="[^"]*"(,[a-z_]+="[^"]*")*\})?) ([0-9.e+-]+))");
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("# HELP ") || line.starts_with("# TYPE ")) continue;
        std::smatch parts;
        EXPECT_TRUE(std::regex_match(line, parts, sample)) << line;
        if (!parts.empty()) samples[parts[1]] = std::stod(parts[4]);
    }
    return samples;
}

TEST(RunningServiceTest, HealthMetricsAndAccessLog) {
    SqliteDatabase database;
    addMember(database.address(), testHashCost());
    TempFolder folder;
    const auto accessLog = folder.path() / "access.log";
    ServiceProcess service({{"FROSTO_SERVICE_DATABASE", database.address()},
                            {"FROSTO_SERVICE_METRICS_LISTEN", "127.0.0.1:0"},
                            {"FROSTO_SERVICE_ACCESS_LOG", accessLog.string()}});
    ASSERT_NE(service.port(), 0) << service.log();
    httplib::Client metrics("127.0.0.1", service.metricsPort());

    EXPECT_EQ(postForm(service, {})->body, "0");
    EXPECT_EQ(postForm(service, {.password = "fel"})->body, std::to_string(StatusWrongPassword));
    auto client = service.client();
    client.set_default_headers({{"User-Agent", "prov \"1\""}, {"Referer", "http://frosto.example/"}});
    EXPECT_EQ(client.Get("/")->status, 200);
    const auto health = client.Get("/health");
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(health->body, "ok");
    // The metrics are not on the public address.
    EXPECT_EQ(client.Get("/metrics")->status, 404);

    const auto answer = metrics.Get("/metrics");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    const auto samples = parseMetrics(answer->body);
    EXPECT_EQ(samples.at("frosto_registrations_total{reply=\"0\"}"), 1);
    EXPECT_EQ(samples.at("frosto_registrations_total{reply=\"3\"}"), 1);
    EXPECT_EQ(samples.at("frosto_requests_total{route=\"form\",status=\"200\"}"), 2);
    EXPECT_EQ(samples.at("frosto_requests_total{route=\"page\",status=\"200\"}"), 1);
    EXPECT_GE(samples.at("frosto_request_seconds_count"), 5);
    EXPECT_EQ(samples.at("frosto_request_seconds_bucket{le=\"+Inf\"}"),
              samples.at("frosto_request_seconds_count"));
    EXPECT_GE(samples.at("frosto_open_connections"), 0);
    EXPECT_EQ(samples.at("frosto_waiting_requests{pool=\"forms\"}"), 0);

    // Each line is written once its answer is out: the last is the public /metrics.
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (readWhole(accessLog).find("/metrics") == std::string::npos &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(20ms);
    const std::regex combined(
        R"re(127\.0\.0\.1 - - \[\d\d/[A-Z][a-z]{2}/\d{4}:\d\d:\d\d:\d\d \+0000\] "[A-Z]+ \S+ HTTP/1\.[01]" \d{3} (\d+|-) "[^"]*" "[^"]*")re");
    std::istringstream lines(readWhole(accessLog));
    std::vector<std::string> written;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(std::regex_match(line, combined)) << line;
        written.push_back(line);
    }
    ASSERT_EQ(written.size(), 5u);
    EXPECT_NE(written[0].find("\"POST /r0002.asp HTTP/1.1\" 200 1 \"-\""), std::string::npos) << written[0];
    EXPECT_NE(written[2].find("\"GET / HTTP/1.1\" 200 "), std::string::npos) << written[2];
    EXPECT_NE(written[2].find("\"http://frosto.example/\" \"prov \\x221\\x22\""), std::string::npos)
        << written[2];
}

TEST(RunningServiceTest, HealthFailsWhileTheDatabaseTakesNoWriteAndLivenessDoesNot) {
    PostgresDatabase database;
    ASSERT_TRUE(database.ready());
    ServiceProcess service({{"FROSTO_SERVICE_DATABASE", database.address()}});
    ASSERT_NE(service.port(), 0) << service.log();
    auto client = service.client();
    const auto healthBecomes = [&](int status) {
        const auto until = std::chrono::steady_clock::now() + 10s;
        for (;;) {
            const auto health = client.Get("/health");
            if ((health && health->status == status) || std::chrono::steady_clock::now() > until)
                return health ? health->status : -1;
            std::this_thread::sleep_for(50ms);
        }
    };
    EXPECT_EQ(healthBecomes(200), 200);
    // Every session, the service's own already open, now reads only (this one excepted).
    const auto administrator = openPostgresConnection(database.address());
    const auto readOnly = [&](const char* setting) {
        administrator->run(std::string("ALTER SYSTEM SET default_transaction_read_only = ") + setting);
        administrator->run("SELECT pg_reload_conf()");
    };
    administrator->run("SET default_transaction_read_only = off");
    readOnly("on");
    EXPECT_EQ(healthBecomes(503), 503);
    EXPECT_EQ(client.Get("/health/live")->status, 200);
    readOnly("off");
    EXPECT_EQ(healthBecomes(200), 200);
}

TEST(RunningServiceTest, SigtermAnswersTheRequestInFlightThenStops) {
    SqliteDatabase database;
    // A costly hash keeps the form in flight for a while.
    addMember(database.address(), {20, 65536});
    ServiceProcess service(
        {{"FROSTO_SERVICE_DATABASE", database.address()}, {"FROSTO_SERVICE_METRICS_LISTEN", "127.0.0.1:0"}});
    ASSERT_NE(service.port(), 0) << service.log();
    httplib::Client metrics("127.0.0.1", service.metricsPort());
    std::string reply = "no answer";
    std::thread game([&] {
        const auto answer = postForm(service, {});
        if (answer) reply = answer->body;
    });
    const auto until = std::chrono::steady_clock::now() + 20s;
    const auto atWork = [&] {
        const auto answer = metrics.Get("/metrics");
        return answer && parseMetrics(answer->body)["frosto_busy_workers{pool=\"forms\"}"] == 1;
    };
    while (!atWork() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
    const int status = service.terminate(60s);
    game.join();
    EXPECT_EQ(status, 0) << service.log();
    EXPECT_EQ(reply, "0");
    EXPECT_EQ(openStorage(database.address())->bestScores(0, INT64_MAX, 1).size(), 1u);
}

TEST(RunningServiceTest, PagesReadReachTheSharedCountWhenTheClientIdlesAndWhenTheServiceStops) {
    SqliteDatabase database;
    constexpr unsigned PerMinute = 600;  // a tenth, 60 pages, may wait to be told
    ServiceProcess service({{"FROSTO_SERVICE_DATABASE", database.address()},
                            {"FROSTO_SERVICE_READ_RATE", std::to_string(PerMinute)}});
    ASSERT_NE(service.port(), 0) << service.log();
    const auto storage = openStorage(database.address());
    // What the client has left of its allowance as every process on the database sees it.
    const auto sharedLeft = [&] {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        return storage->takeReadTokens("127.0.0.1", PerMinute, 0,
                                       std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    };
    // The most it may have once `pages` read since `since` are told: it refills by 10 a
    // second (and one more for the database's clock, in milliseconds).
    const auto atMost = [](double before, int pages, std::chrono::steady_clock::time_point since) {
        const std::chrono::duration<double> passed = std::chrono::steady_clock::now() - since;
        return before - pages + PerMinute / 60.0 * passed.count() + 1;
    };
    // Sixty pages over four connections at once, well within the second before a client's
    // own next page would tell them.
    const auto read = [&] {
        std::vector<std::thread> readers;
        std::atomic<int> served = 0;
        for (int reader = 0; reader < 4; ++reader) {
            readers.emplace_back([&] {
                auto client = service.client();
                for (int i = 0; i < 15; ++i) {
                    const auto page = client.Get("/");
                    served += page && page->status == 200;
                }
            });
        }
        for (auto& reader : readers) reader.join();
        EXPECT_EQ(served, 60);
    };
    // The first page of a client is told at once, the next 59 wait: the client then reads no more.
    auto since = std::chrono::steady_clock::now();
    read();
    // Past this the pages would have been given back by the refill anyway.
    const auto until = since + 5s;
    while (sharedLeft() > atMost(PerMinute, 60, since) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(50ms);
    EXPECT_LE(sharedLeft(), atMost(PerMinute, 60, since));
    // Pages read just before the service stops are told as it stops.
    since = std::chrono::steady_clock::now();
    const double before = sharedLeft();
    read();
    EXPECT_EQ(service.terminate(30s), 0) << service.log();
    EXPECT_LE(sharedLeft(), atMost(before, 60, since));
}

}  // namespace

}  // namespace service
