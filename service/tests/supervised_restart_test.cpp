// The service killed under a steady load and started again by its supervisor on the
// listening socket the supervisor holds, as systemd holds it: while no process serves,
// connections wait in the kernel, so none is refused, and every form answered "0" is
// in the database.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <mutex>

#include "protocol/score_protocol.h"
#include "service/members/member_rules.h"
#include "service/tests/raw_connection.h"
#include "service/tests/service_test_support.h"

namespace service {

namespace {

using namespace servicetest;

// The process the supervisor runs now, or 0.
int runOf(int supervisor) {
    const std::string path =
        "/proc/" + std::to_string(supervisor) + "/task/" + std::to_string(supervisor) + "/children";
    int child = 0;
    std::ifstream(path) >> child;
    return child;
}

// The reply's body, or empty when the connection ended without a whole reply.
std::string postForm(RawConnection& connection, const std::string& body) {
    connection.send(
        "POST /r0002.asp HTTP/1.1\r\nHost: frosto\r\nConnection: close\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body);
    const std::string reply = connection.receiveUntilClosed(20s);
    const std::size_t end = reply.find("\r\n\r\n");
    return end == std::string::npos ? "" : reply.substr(end + 4);
}

TEST(SupervisedRestartTest, KilledUnderLoadItRefusesNoConnectionAndLosesNoRecordedForm) {
    SqliteDatabase database;
    const PasswordHasher hasher(testHashCost());
    {
        const auto storage = openStorage(database.address());
        for (int i = 0; i < 4; ++i) {
            const std::string email = "spelare" + std::to_string(i) + "@example.se";
            ASSERT_TRUE(storage->addMember(email, emailKey(email), hasher.hash("hemligt"), std::nullopt, 0));
        }
    }
    const int port = freeLoopbackPort();
    std::vector<std::string> launcher{"systemd-socket-activate", "-l", "127.0.0.1:" + std::to_string(port)};
    for (const char* passed :
         {"PATH", "FROSTO_SERVICE_DATABASE", "FROSTO_SERVICE_LISTEN", "FROSTO_SERVICE_RATE",
          "FROSTO_PASSWORD_PASSES", "FROSTO_PASSWORD_MEMORY_KIB", "FROSTO_UNVERIFIED_SCORES"})
        launcher.insert(launcher.end(), {"-E", passed});
    launcher.push_back(std::string(FROSTO_SOURCE_DIR) + "/service/tests/restart_forever.sh");
    // The socket listens before any service runs; the first connection starts the supervisor.
    auto first = std::async(std::launch::async, [port] {
        for (int i = 0; i < 100; ++i) {
            RawConnection connection(port);
            if (connection.connected())
                return postForm(connection, GameFields{.email = "spelare0@example.se"}.body());
            std::this_thread::sleep_for(50ms);
        }
        return std::string();
    });
    ServiceProcess service(
        {{"FROSTO_SERVICE_DATABASE", database.address()}, {"FROSTO_SERVICE_RATE", "100000"}}, launcher);
    ASSERT_EQ(service.port(), port) << service.log();
    ASSERT_EQ(first.get(), "0") << service.log();

    // Four players send forms one after another, each on a connection of its own.
    std::atomic<bool> playing = true;
    std::atomic<int> refused = 0, unanswered = 0, answered = 0;
    std::mutex recordedMutex;
    std::vector<GameFields> recorded;
    const auto play = [&](int player) {
        for (int game = 1; playing; ++game) {
            const GameFields fields{.email = "spelare" + std::to_string(player) + "@example.se",
                                    .score = 5 * game,
                                    .elapsedMs = 60000 + game};
            RawConnection connection(port);
            if (!connection.connected()) {
                ++refused;
                continue;
            }
            const std::string reply = postForm(connection, fields.body());
            if (reply.empty()) {
                // In flight on the process that was killed: the game keeps its score and may send it again.
                ++unanswered;
                continue;
            }
            ++answered;
            if (reply == "0") {
                const std::lock_guard lock(recordedMutex);
                recorded.push_back(fields);
            }
        }
    };
    std::vector<std::thread> players;
    for (int player = 0; player < 4; ++player) players.emplace_back(play, player);
    const auto answeredAtLeast = [&](int count) {
        const auto until = std::chrono::steady_clock::now() + 30s;
        while (answered < count && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
        return answered >= count;
    };
    EXPECT_TRUE(answeredAtLeast(40));
    const int killed = runOf(service.pid());
    ASSERT_GT(killed, 0);
    ::kill(killed, SIGKILL);
    const int answeredBefore = answered;
    // Served again by the next run.
    EXPECT_TRUE(answeredAtLeast(answeredBefore + 80));
    playing = false;
    for (auto& player : players) player.join();
    const int next = runOf(service.pid());
    EXPECT_NE(next, killed);
    EXPECT_GT(next, 0);

    std::printf("forms answered %d, recorded %zu, unanswered (in flight at the kill) %d, refused %d\n",
                answered.load(), recorded.size(), unanswered.load(), refused.load());
    EXPECT_EQ(refused, 0);
    EXPECT_LE(unanswered, 4);
    const auto connection = openSqliteConnection(database.address());
    for (const GameFields& game : recorded) {
        const auto rows = connection->run(
            "SELECT COUNT(*) AS games FROM scores s JOIN members m ON m.id = s.member_id"
            " WHERE m.email_key = $1 AND s.score = $2 AND s.elapsed_ms = $3",
            {game.email, std::to_string(game.score), std::to_string(game.elapsedMs)});
        EXPECT_EQ(rows.at(0).number("games"), 1) << game.email << " " << game.score;
    }
}

}  // namespace

}  // namespace service
