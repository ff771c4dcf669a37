// Two service instances on one PostgreSQL behind haproxy with the example
// configuration (service/deploy/haproxy.cfg): the pages over TLS, a board each keeps
// refreshed after a score and the pages' rate counted over both, the game's form over
// plain HTTP spread over both, a client's made-up address ignored, one address held
// to its connections, a hung instance left out, and one instance killed mid-load:
// every form that was answered "0" is in the database.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <regex>

#include "protocol/score_protocol.h"
#include "service/members/member_rules.h"
#include "service/storage/boards_version.h"
#include "service/storage/postgres_connection.h"
#include "service/storage/storage.h"
#include "service/tests/raw_connection.h"
#include "service/tests/service_test_support.h"

namespace service {

namespace {

using namespace servicetest;

int freePort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

// The text with every `from` made `to`; there must be one at least.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    EXPECT_NE(text.find(from), std::string::npos) << from;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST(BehindHaproxyTest, TwoInstancesShareTheLoadAndOneKilledLosesNoRecordedForm) {
    PostgresDatabase database;
    ASSERT_TRUE(database.ready());
    const PasswordHasher hasher(testHashCost());
    const auto storage = openStorage(database.address());
    for (int i = 0; i < 8; ++i) {
        const std::string email = "spelare" + std::to_string(i) + "@example.se";
        ASSERT_TRUE(storage->addMember(email, emailKey(email), hasher.hash("hemligt"), std::nullopt, 0));
    }
    const std::map<std::string, std::string> settings = {{"FROSTO_SERVICE_DATABASE", database.address()},
                                                         {"FROSTO_SERVICE_PROXIES", "127.0.0.1"},
                                                         {"FROSTO_SERVICE_PROXY_PROTOCOL", "yes"},
                                                         {"FROSTO_SERVICE_TLS", "yes"},
                                                         {"FROSTO_SERVICE_RATE", "100000"},
                                                         {"FROSTO_SERVICE_READ_RATE", "40"}};
    auto first = std::make_unique<ServiceProcess>(settings);
    ServiceProcess second(settings);
    ASSERT_NE(first->port(), 0) << first->log();
    ASSERT_NE(second.port(), 0) << second.log();

    TempFolder folder;
    const auto certificate = (folder.path() / "frosto.pem").string();
    support::runAndCapture({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                            "/CN=localhost", "-keyout", certificate, "-out", certificate},
                           support::environmentWith({}), 60s);
    const int plainPort = freePort();
    const int tlsPort = freePort();
    std::string config = readWhole(std::filesystem::path(FROSTO_SOURCE_DIR) / "service/deploy/haproxy.cfg");
    config = replaced(config, "/etc/haproxy/frosto.pem", certificate);
    config = replaced(config, "bind :80", "bind 127.0.0.1:" + std::to_string(plainPort));
    config = replaced(config, "bind :443", "bind 127.0.0.1:" + std::to_string(tlsPort));
    config = replaced(config, "127.0.0.1:8081", first->host());
    config = replaced(config, "127.0.0.1:8082", second.host());
    std::ofstream(folder.path() / "haproxy.cfg") << config;
    support::ChildProcess haproxy({"haproxy", "-db", "-f", (folder.path() / "haproxy.cfg").string()},
                                  support::environmentWith({}), (folder.path() / "haproxy.log").string());

    httplib::Client plain("127.0.0.1", plainPort);
    plain.set_read_timeout(20s);
    // Each page on a connection of its own, as haproxy takes turns by connection; the pages
    // served are counted.
    int pagesRead = 0;
    const auto firstPage = std::chrono::steady_clock::now();
    const auto securePage = [&](const httplib::Headers& headers = {}) {
        httplib::SSLClient secure("127.0.0.1", tlsPort);
        secure.enable_server_certificate_verification(false);
        secure.set_read_timeout(20s);
        auto page = secure.Get("/", headers);
        pagesRead += page && page->status == 200;
        return page;
    };
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < until) {
        const auto page = securePage();
        if (page && page->status == 200) break;
        std::this_thread::sleep_for(50ms);
    }
    // The pages over TLS only, with browsers told to keep to it.
    const auto page = securePage();
    ASSERT_TRUE(page) << readWhole(folder.path() / "haproxy.log");
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Strict-Transport-Security"), "max-age=31536000");
    const auto redirected = plain.Get("/");
    ASSERT_TRUE(redirected);
    EXPECT_EQ(redirected->status, 301);
    EXPECT_EQ(redirected->get_header_value("Location").rfind("https://", 0), 0u);

    // A board each instance keeps is refreshed on both after a score through either.
    const auto pagesServedBy = [](const ServiceProcess& instance) {
        const std::regex served("\"GET / HTTP/1.1\" 200");
        const std::string log = instance.log();
        return std::distance(std::sregex_iterator(log.begin(), log.end(), served), std::sregex_iterator());
    };
    // Two pages, each on its own connection: one from each instance.
    const auto boards = [&] {
        std::vector<std::string> pages;
        for (int i = 0; i < 2; ++i) {
            const auto board = securePage();
            pages.push_back(board ? board->body : "(no page)");
        }
        return pages;
    };
    const std::regex boardLine("<td>1</td><td>spe…7@example.se</td><td>995\\*</td>");
    for (const std::string& board : boards()) EXPECT_FALSE(std::regex_search(board, boardLine));
    const GameFields best{.email = "spelare7@example.se", .score = 995};
    const auto posted = plain.Post(ScoreFormPath, best.body(), "application/x-www-form-urlencoded");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->body, "0");
    std::this_thread::sleep_for(BoardsVersionAskedEvery + 100ms);
    const auto servedBefore = std::pair(pagesServedBy(*first), pagesServedBy(second));
    for (const std::string& board : boards()) EXPECT_TRUE(std::regex_search(board, boardLine)) << board;
    // One from each.
    EXPECT_EQ(pagesServedBy(*first), servedBefore.first + 1);
    EXPECT_EQ(pagesServedBy(second), servedBefore.second + 1);

    // The pages' rate counts over both: 40 a minute in all (refilled by two thirds of a page a
    // second), and the tenth each may have yet to tell, where each on its own would give 40.
    for (auto read = securePage(); read && read->status == 200 && pagesRead < 200; read = securePage()) {
    }
    const std::chrono::duration<double> reading = std::chrono::steady_clock::now() - firstPage;
    EXPECT_LE(pagesRead, 40 + 2 * 4 + 40 / 60.0 * reading.count() + 1);
    EXPECT_GT(pagesRead, 30);

    // A client cannot choose the address it is counted by: past the allowance, pages that
    // name made-up addresses, each of which would have an allowance of its own, get no more
    // than the tenth each instance may have yet to tell; no log holds those addresses.
    int forgedRead = 0;
    for (int i = 1; i <= 20; ++i) {
        const auto forged = securePage({{"X-Forwarded-For", "203.0.113." + std::to_string(i)}});
        ASSERT_TRUE(forged);
        forgedRead += forged->status == 200;
    }
    EXPECT_LE(forgedRead, 2 * 4 + 1);
    EXPECT_EQ(first->log().find("203.0.113."), std::string::npos);
    EXPECT_EQ(second.log().find("203.0.113."), std::string::npos);

    // One address holds no more than 100 connections at once: of 101, one is closed at once
    // (haproxy's threads may take them in any order), and another address's form is
    // answered as ever.
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 101; ++i) held.push_back(std::make_unique<RawConnection>(plainPort, "127.0.0.2"));
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(std::count_if(held.begin(), held.end(),
                            [](auto& connection) { return connection->closedWithin(0ms); }),
              1);
    RawConnection other(plainPort, "127.0.0.3");
    const GameFields otherGame{.email = "spelare6@example.se", .score = 5};
    other.send(
        "POST /r0002.asp HTTP/1.1\r\nHost: frosto\r\nConnection: close\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
        std::to_string(otherGame.body().size()) + "\r\n\r\n" + otherGame.body());
    EXPECT_TRUE(other.receiveUntilClosed(5s).ends_with("\r\n\r\n0"));
    held.clear();

    // An instance that hangs is out within 2 s: every form after that is answered in time.
    second.freeze();
    std::this_thread::sleep_for(2s);
    httplib::Client hurried("127.0.0.1", plainPort);
    hurried.set_read_timeout(2s);
    for (int i = 0; i < 6; ++i) {
        const GameFields fields{.email = "spelare5@example.se", .score = 5, .elapsedMs = 1000 + i};
        const auto reply = hurried.Post(ScoreFormPath, fields.body(), "application/x-www-form-urlencoded");
        EXPECT_TRUE(reply && reply->body == "0") << i;
    }
    second.thaw();
    // Back in after two good checks.
    std::this_thread::sleep_for(1500ms);

    // The game's forms over plain HTTP from four players at once; halfway, one instance dies.
    std::atomic<int> sent{0};
    std::mutex recordedMutex;
    std::vector<GameFields> recorded;
    const auto play = [&](int player) {
        httplib::Client game("127.0.0.1", plainPort);
        game.set_read_timeout(20s);
        for (int i = 0; i < 40; ++i) {
            const GameFields fields{.email = "spelare" + std::to_string(player) + "@example.se",
                                    .score = 5 * (i + 1),
                                    .elapsedMs = 60000 + i};
            const auto reply = game.Post(ScoreFormPath, fields.body(), "application/x-www-form-urlencoded");
            ++sent;
            if (reply && reply->body == "0") {
                const std::lock_guard lock(recordedMutex);
                recorded.push_back(fields);
            }
        }
    };
    std::vector<std::thread> players;
    for (int player = 0; player < 4; ++player) players.emplace_back(play, player);
    while (sent < 60) std::this_thread::sleep_for(1ms);
    const std::string firstLog = first->log();
    first->killAtOnce();
    for (auto& player : players) player.join();

    // Both instances took forms; the one left took the rest: only the few in flight
    // on the killed one at its end went unanswered.
    EXPECT_NE(firstLog.find("\"POST /r0002.asp HTTP/1.1\" 200"), std::string::npos);
    EXPECT_NE(second.log().find("\"POST /r0002.asp HTTP/1.1\" 200"), std::string::npos);
    EXPECT_GE(recorded.size(), 150u);
    const auto connection = openPostgresConnection(database.address());
    for (const GameFields& game : recorded) {
        const auto rows = connection->run(
            "SELECT COUNT(*) AS games FROM scores s JOIN members m ON m.id = s.member_id"
            " WHERE m.email_key = $1 AND s.score = $2 AND s.elapsed_ms = $3",
            {game.email, std::to_string(game.score), std::to_string(game.elapsedMs)});
        EXPECT_EQ(rows.at(0).text("games"), "1") << game.email << " " << game.score;
    }
}

}  // namespace

}  // namespace service
