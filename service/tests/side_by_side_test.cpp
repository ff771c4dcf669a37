// Service processes side by side on one PostgreSQL database, as behind a load
// balancer: they start together on a new database (one makes the schema, the
// other waits), and a game recorded through either shows on both, the boards each keeps
// rendered refreshed once it has asked the database for their version again (at most
// BoardsVersionAskedEvery after the game).
#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "protocol/score_protocol.h"
#include "service/members/member_rules.h"
#include "service/members/member_session.h"
#include "service/storage/boards_version.h"
#include "service/storage/storage.h"
#include "service/tests/pages_fixture.h"

namespace service {

namespace {

using namespace servicetest;
using namespace std::chrono_literals;

TEST(SideBySideTest, TwoServersOnOneDatabaseStartTogetherAndShareTheLeaderboards) {
    PostgresDatabase database;
    ASSERT_TRUE(database.ready());
    const std::map<std::string, std::string> settings = {{"FROSTO_SERVICE_DATABASE", database.address()},
                                                         {"FROSTO_SERVICE_RATE", "5"},
                                                         {"FROSTO_SERVICE_READ_RATE", "40"}};
    std::unique_ptr<ServiceProcess> first;
    std::unique_ptr<ServiceProcess> second;
    std::thread starting([&] { first = std::make_unique<ServiceProcess>(settings); });
    second = std::make_unique<ServiceProcess>(settings);
    starting.join();
    ASSERT_NE(first->port(), 0) << first->log();
    ASSERT_NE(second->port(), 0) << second->log();

    const PasswordHasher hasher(testHashCost());
    const auto storage = openStorage(database.address());
    for (const char* email : {"anna@example.se", "bo@example.se"}) {
        ASSERT_TRUE(storage->addMember(email, emailKey(email), hasher.hash("hemligt"), std::nullopt, 0));
    }
    const auto post = [](const ServiceProcess& service, const char* email, int score) {
        auto client = service.client();
        const auto reply = client.Post(ScoreFormPath, GameFields{.email = email, .score = score}.body(),
                                       "application/x-www-form-urlencoded");
        return reply ? reply->body : "(no reply)";
    };
    const auto board = [](const ServiceProcess& service) {
        auto client = service.client();
        const auto page = client.Get("/");
        return page ? page->body : "(no page)";
    };
    // Each renders its boards once and keeps them until a score changes them, through either.
    for (const ServiceProcess* service : {first.get(), second.get()})
        EXPECT_NE(board(*service).find("Inga poäng registrerade i dag ännu."), std::string::npos);
    EXPECT_EQ(post(*first, "anna@example.se", 300), "0");
    EXPECT_EQ(post(*second, "bo@example.se", 200), "0");
    EXPECT_EQ(post(*second, "anna@example.se", 300), "0");  // the same game again, through the other
    const auto versionAskedAgain = [] { std::this_thread::sleep_for(BoardsVersionAskedEvery + 100ms); };
    versionAskedAgain();
    for (const ServiceProcess* service : {first.get(), second.get()}) {
        EXPECT_TRUE(std::regex_search(
            board(*service), std::regex("<td>1</td><td>a…@example.se</td><td>300\\*</td>"
                                        "<td data-rubrik=\"datum\">[0-9-]+</td></tr>\n<tr><td>2</td><td>b…@"
                                        "example.se</td><td>200\\*</td>")));
    }
    EXPECT_EQ(post(*first, "bo@example.se", 400), "0");
    versionAskedAgain();
    EXPECT_NE(board(*second).find("<td>1</td><td>b…@example.se</td><td>400*</td>"), std::string::npos);
    // The flood guard counts one client's forms over both: five a minute in all.
    EXPECT_EQ(post(*second, "bo@example.se", 405), "0");
    EXPECT_EQ(post(*first, "bo@example.se", 410), std::to_string(StatusTryLater));
    EXPECT_EQ(post(*second, "bo@example.se", 415), std::to_string(StatusTryLater));
    EXPECT_EQ(storage->bestScores(0, INT64_MAX, 10).size(), 2u);
    // And its pages over both: 40 a minute in all, give or take the tenth each has yet to tell.
    const auto pagesUntilRefused = [](const ServiceProcess& service) {
        auto client = service.client();
        int served = 0;
        for (auto page = client.Get("/"); page && page->status == 200 && served < 100; page = client.Get("/"))
            ++served;
        return served;
    };
    const int throughFirst = pagesUntilRefused(*first);
    EXPECT_GT(throughFirst, 20);
    EXPECT_LT(pagesUntilRefused(*second), 10);
    EXPECT_NE(board(*second).find("<title>För många försök – Vimmla</title>"), std::string::npos);
}

TEST(SideBySideTest, LoggingOutThroughOneEndsACopyOfTheCookieOnTheOther) {
    PostgresDatabase database;
    ASSERT_TRUE(database.ready());
    const PasswordHasher hasher(testHashCost());
    ASSERT_TRUE(
        openStorage(database.address())
            ->addMember("anna@example.se", "anna@example.se", hasher.hash("hemligt1"), std::nullopt, 0));
    const std::map<std::string, std::string> settings = {{"FROSTO_SERVICE_DATABASE", database.address()}};
    ServiceProcess first(settings);
    ServiceProcess second(settings);
    ASSERT_NE(first.port(), 0) << first.log();
    ASSERT_NE(second.port(), 0) << second.log();
    servicetest::Visitor member(first);
    ASSERT_NE(member.post("/medlem/", {{"email", "anna@example.se"}, {"password", "hemligt1"}})
                  ->body.find("Du är inloggad som"),
              std::string::npos);
    // Someone who copied the cookie reaches the member's page through the other instance.
    servicetest::Visitor copier(second);
    copier.setCookie(MemberCookie, member.cookies().at(MemberCookie));
    ASSERT_NE(copier.get("/medlem/")->body.find("Du är inloggad som"), std::string::npos);

    EXPECT_NE(member.post("/medlem/logga-ut/", {})->body.find("Du är utloggad."), std::string::npos);
    const auto after = copier.get("/medlem/");
    EXPECT_EQ(after->body.find("Du är inloggad som"), std::string::npos) << after->body;
    EXPECT_NE(after->body.find("Logga in med din e"), std::string::npos);
}

}  // namespace

}  // namespace service
