// What the service's tests start for themselves: a folder of their own, a
// database (an SQLite file, or a PostgreSQL server of their own), and the real
// service program listening on a free loopback port.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "protocol/field_scrambler.h"
#include "service/members/password_hasher.h"
#include "service/scores/replay_verifier.h"
#include "service/site/page_templates.h"
#include "service/storage/sqlite_connection.h"
#include "service/storage/storage.h"
#include "tests/fresh_start.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"
#include "world/counter_display.h"
#include "world/replay.h"
#include "world/replay_player.h"
#include "world/world.h"

namespace service {

namespace servicetest {

using namespace std::chrono_literals;
using support::readWhole;
using support::TempFolder;

// The cheapest hash libsodium allows, so that the tests do not wait for it.
inline HashCost testHashCost() {
    return {1, 8};
}

// The game's default scramble key, which the service uses unless told otherwise.
constexpr ScrambleKey DefaultKey = {0x46, 0x72, 0x6f, 0x73, 0x74, 0x6f, 0x39, 0x38};

inline std::string scrambled(const ScrambleKey& key, const std::string& text) {
    std::vector<char> out(2 * text.size() + 1);
    scrambleInto(key, text, out.data(), out.size());
    return out.data();
}

// A score form as the game builds it, from the values before scrambling.
struct GameFields {
    std::string email = "spelare@example.se";
    std::string password = "hemligt";
    std::int32_t score = 250;
    std::int32_t elapsedMs = 60000;
    std::uint32_t byteCount = 1000;
    ScrambleKey key = DefaultKey;
    std::string replay = "";  // fc, the replay file in form text; none when empty

    std::string body() const {
        const std::string scoreText = std::to_string(score);
        const auto sum = static_cast<std::int32_t>(byteCount + static_cast<std::uint32_t>(score));
        return "f1=" + scrambled(key, email) + "&f2=8&f3=" + scrambled(key, password) +
               "&f4=" + scrambled(key, scoreText) + "&f5=" + scrambled(key, std::to_string(elapsedMs)) +
               "&f6=" + scrambled(key, "123456") + "&f7=" + scrambled(key, "CPU UNKNOWN") +
               "&f8=" + scrambled(key, "4242") + "&f9=" + scrambled(key, std::to_string(byteCount)) +
               "&fa=" + scrambled(key, scoreText + email) + "&fb=" + scrambled(key, std::to_string(sum)) +
               (replay.empty() ? "" : "&fc=" + replay);
    }
};

// The first row of a board as the page shows it: the member's address as the
// boards shorten it, the score, the level the game reached, the day, and the links
// to play and to download replay `replayId`.
inline std::regex firstBoardRow(const std::string& shownEmail, std::int32_t score, std::int32_t level,
                                int replayId) {
    const std::string id = std::to_string(replayId);
    // A game on its own seed is marked "°"; one dealt its seed is not. (The mark is two
    // bytes: grouped, so that the "?" takes both.)
    return std::regex("<td>1</td><td>" + shownEmail + "</td><td>" + groupedNumber(score) +
                      "(°)?</td><td data-rubrik=\"bana\">" + std::to_string(level) +
                      "</td><td data-rubrik=\"datum\">[0-9-]+</td><td><a href=\"/spela/\\?repris=" + id +
                      "\">spela upp</a> · " + "<a href=\"/repris/" + id + "\">ladda ner</a></td>");
}

// Downloads replay `replayId` from the board's link as a player does, and plays it
// again on a fresh game: the file in `replay`, how it went in `again`.
inline ::testing::AssertionResult downloadAndPlayAgain(httplib::Client& client, int replayId, Replay& replay,
                                                       ReplayOutcome& again) {
    const auto download = client.Get("/repris/" + std::to_string(replayId));
    if (!download)
        return ::testing::AssertionFailure() << "no answer: " << httplib::to_string(download.error());
    if (download->status != 200) return ::testing::AssertionFailure() << "status " << download->status;
    std::string error;
    if (!unpackReplay(reinterpret_cast<const std::uint8_t*>(download->body.data()), download->body.size(),
                      replay, error))
        return ::testing::AssertionFailure() << error;
    startFresh();
    again = playReplay(replay);
    return ::testing::AssertionSuccess();
}

// A game played on the game's own rules to its end, as a player would send it.
struct PlayedGame {
    Replay replay;
    std::int32_t score = 0;
    std::int32_t elapsedMs = 0;  // as the game's clock has it: its ticks and its death sounds
    std::int32_t level = 0;      // reached
};

// Plays a fresh game from `seed`: `play` moves the penguin through the game's first
// ticks, then it stands until the butterflies have taken the last life.
template <typename Play>
PlayedGame playToTheEnd(std::uint32_t seed, Play play) {
    startFresh();
    World world;
    world.useSeed(seed);
    const std::uint32_t start = platform::milliseconds();
    play(world);
    headless::releaseAllKeys();
    while (!world.gameOver && world.replay.tickCount < MaxReplayTicks) world.tick();
    // The clock moved while the ticks ran by the death sounds the game waited for.
    const std::uint32_t pausedMs = platform::milliseconds() - start;
    return {world.replay, scoreDisplay->value(),
            static_cast<std::int32_t>(world.replay.tickCount * MsPerTick + pausedMs), levelDisplay->value()};
}

// A database for one test: its address for FROSTO_SERVICE_DATABASE.
class TestDatabase {
public:
    virtual ~TestDatabase() = default;
    virtual std::string address() const = 0;
    // False when it could not be brought up (the reason is on standard error).
    virtual bool ready() const = 0;
};

class SqliteDatabase final : public TestDatabase {
public:
    std::string address() const override { return (folder_.path() / "service.sqlite").string(); }
    bool ready() const override { return true; }

private:
    TempFolder folder_;
};

// A PostgreSQL server of the test's own, from Debian's package, in a temporary
// folder, listening only on a unix socket there, run by an unprivileged user.
class PostgresDatabase final : public TestDatabase {
public:
    PostgresDatabase();
    ~PostgresDatabase() override;
    std::string address() const override;
    bool ready() const override { return ready_; }

private:
    std::vector<std::string> asServerUser(std::vector<std::string> command) const;

    TempFolder folder_;
    int port_ = 0;
    bool ready_ = false;
    std::unique_ptr<support::ChildProcess> server_;
};

std::unique_ptr<TestDatabase> makeDatabase(const std::string& kind);

// The test's own mail relay, writing each mail it takes into a folder.
class MailCatcher {
public:
    // `fault`: none, or the catcher's faulty ways ("silent", "busy=N").
    explicit MailCatcher(const std::string& fault = "") {
        const auto log = folder_.path() / "catcher.log";
        std::vector<std::string> command{FROSTO_SMTP_CATCHER, folder_.path().string()};
        if (!fault.empty()) command.push_back(fault);
        process_ =
            std::make_unique<support::ChildProcess>(command, support::environmentWith({}), log.string());
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (port_ == 0 && std::chrono::steady_clock::now() < until) {
            const std::string text = readWhole(log);
            if (text.find('\n') != std::string::npos) port_ = std::stoi(text.substr(text.rfind(':') + 1));
            std::this_thread::sleep_for(10ms);
        }
    }
    std::string url() const { return "smtp://127.0.0.1:" + std::to_string(port_); }
    // The mails once there are `count` (they come from the service's queue a moment
    // after the page), or those there are after a while.
    std::vector<std::string> waitForMails(std::size_t count, std::chrono::milliseconds wait = 20s) const {
        const auto until = std::chrono::steady_clock::now() + wait;
        while (mails().size() < count && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(20ms);
        return mails();
    }
    std::vector<std::string> mails() const {
        std::vector<std::string> found;
        for (int i = 1; std::filesystem::exists(folder_.path() / ("mail-" + std::to_string(i) + ".txt")); ++i)
            found.push_back(readWhole(folder_.path() / ("mail-" + std::to_string(i) + ".txt")));
        return found;
    }

    // The RCPT TO lines the relay was given for mail `number` (from 1).
    std::string recipients(int number) const {
        return readWhole(folder_.path() / ("mail-" + std::to_string(number) + ".rcpt"));
    }

private:
    TempFolder folder_;
    std::unique_ptr<support::ChildProcess> process_;
    int port_ = 0;
};

// Every text of every table of the database that holds `part`, whatever its case.
inline std::vector<std::string> databaseTextsWith(const std::string& database, std::string part) {
    const auto connection = openSqliteConnection(database);
    std::vector<std::string> found;
    const auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    part = lower(part);
    for (const auto& table : connection->run("SELECT name FROM sqlite_master WHERE type = 'table'")) {
        for (const auto& row : connection->run("SELECT * FROM " + table.text("name"))) {
            for (const auto& value : row.values()) {
                if (value && lower(*value).find(part) != std::string::npos)
                    found.push_back(table.text("name") + ": " + *value);
            }
        }
    }
    return found;
}

// The real service program, stopped when the object goes.
class ServiceProcess {
public:
    // `launcher`: what starts the program, when not the test itself (systemd-socket-activate ...).
    explicit ServiceProcess(const std::map<std::string, std::string>& settings,
                            std::vector<std::string> launcher = {}) {
        output_ = folder_.path() / "service.log";
        std::map<std::string, std::string> environment = settings;
        environment.emplace("FROSTO_SERVICE_LISTEN", "127.0.0.1:0");
        environment.emplace("FROSTO_PASSWORD_PASSES", std::to_string(testHashCost().passes));
        // Most tests send forms without replays; those about replays say "no".
        environment.emplace("FROSTO_UNVERIFIED_SCORES", "yes");
        environment.emplace("FROSTO_PASSWORD_MEMORY_KIB", std::to_string(testHashCost().memoryKib));
        launcher.push_back(FROSTO_SERVICE_EXECUTABLE);
        process_ = std::make_unique<support::ChildProcess>(launcher, support::environmentWith(environment),
                                                           output_.string());
        const auto until = std::chrono::steady_clock::now() + 20s;
        const std::string announcement = "listening on http://";
        while (std::chrono::steady_clock::now() < until && process_->waitForExit(0ms) < 0) {
            const std::string log = readWhole(output_);
            const std::size_t at = log.find(announcement);
            const std::size_t end = at == std::string::npos ? at : log.find('\n', at);
            if (end != std::string::npos) {
                port_ = std::stoi(log.substr(log.rfind(':', end) + 1));
                return;
            }
            std::this_thread::sleep_for(20ms);
        }
    }

    int port() const { return port_; }
    std::string log() const { return readWhole(output_); }
    // The port it announced for its metrics, or 0.
    int metricsPort() const {
        std::smatch found;
        const std::string text = log();
        if (!std::regex_search(text, found, std::regex("metrics on http://127.0.0.1:([0-9]+)/metrics")))
            return 0;
        return std::stoi(found[1]);
    }
    // Whether the process started first still runs.
    bool running() { return process_->waitForExit(0ms) < 0; }
    int pid() const { return process_->pid(); }
    // Ends the service as a crash would, with no chance to finish anything.
    void killAtOnce() {
        ::kill(process_->pid(), SIGKILL);
        process_->waitForExit(10s);
    }
    // Stops the service where it is, as a hung machine would, and lets it go on.
    void freeze() { ::kill(process_->pid(), SIGSTOP); }
    void thaw() { ::kill(process_->pid(), SIGCONT); }
    // Asks the service to stop, as the system does, and waits: its exit status, or -1 while it runs on.
    int terminate(std::chrono::milliseconds wait) {
        ::kill(process_->pid(), SIGTERM);
        return process_->waitForExit(wait);
    }
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
    httplib::Client client() const {
        httplib::Client client("127.0.0.1", port_);
        client.set_connection_timeout(5s);
        client.set_read_timeout(20s);
        return client;
    }

private:
    TempFolder folder_;
    std::filesystem::path output_;
    std::unique_ptr<support::ChildProcess> process_;
    int port_ = 0;
};

}  // namespace servicetest

}  // namespace service
