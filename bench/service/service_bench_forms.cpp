// Helpers of the service's load benchmark (bench/service/registrations.sh):
//
//   frosto_service_bench_forms prepare MEMBERS FORMS FILE   members in the database, and FORMS
//                                                           distinct valid score forms, one a line
//   frosto_service_bench_forms hashrate SECONDS              password checks a second on every core
//   frosto_service_bench_forms count                         scores recorded, and distinct games
//   frosto_service_bench_forms scores MEMBERS SCORES DAYS    members, and SCORES games recorded
//                                                           over the DAYS up to now (for the boards)
//
// The database, the key and the hash cost come from the service's own settings.
#include <sodium.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "online/protocol/score_protocol.h"
#include "service/member_rules.h"
#include "service/postgres_connection.h"
#include "service/service_settings.h"
#include "service/sql_storage.h"
#include "service/sqlite_connection.h"

using namespace service;

namespace {

constexpr const char* Password = "pingvin1";

std::string scrambled(const ScrambleKey& key, const std::string& text) {
    std::vector<char> out(2 * text.size() + 1);
    scrambleInto(key, text, out.data(), out.size());
    return out.data();
}

std::string form(const ScrambleKey& key, const std::string& email, std::int32_t score,
                 std::int32_t elapsedMs) {
    const std::uint32_t bytes = 1000000;
    const std::string scoreText = std::to_string(score);
    return "f1=" + scrambled(key, email) + "&f2=" + std::to_string(GameId) +
           "&f3=" + scrambled(key, Password) + "&f4=" + scrambled(key, scoreText) +
           "&f5=" + scrambled(key, std::to_string(elapsedMs)) + "&f6=" + scrambled(key, "250000") +
           "&f7=" + scrambled(key, "CPU UNKNOWN") + "&f8=" + scrambled(key, "12345") +
           "&f9=" + scrambled(key, std::to_string(bytes)) + "&fa=" + scrambled(key, scoreText + email) +
           "&fb=" + scrambled(key, std::to_string(bytes + score));
}

int prepare(const ServiceSettings& settings, int members, int forms, const std::string& path) {
    const PasswordHasher hasher(settings.hashCost);
    const auto storage = openStorage(settings.database);
    // One hash for all: each check costs the same, and preparing stays quick.
    const std::string hash = hasher.hash(Password);
    for (int i = 0; i < members; ++i) {
        const std::string email = "spelare" + std::to_string(i) + "@example.se";
        storage->addMember(email, emailKey(email), hash, std::nullopt, 0);
    }
    std::ofstream out(path);
    for (int i = 0; i < forms; ++i) {
        // Every form a game of its own: no two share member, score and playing time.
        out << form(settings.scrambleKey, "spelare" + std::to_string(i % members) + "@example.se",
                    5 * (1 + i % 100), 600000 + i)
            << "\n";
    }
    return out ? 0 : 1;
}

int hashRate(const ServiceSettings& settings, int seconds) {
    const PasswordHasher hasher(settings.hashCost);
    const std::string hash = hasher.hash(Password);
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<long> checks{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < threads; ++i) {
        workers.emplace_back([&] {
            while (!stop) {
                if (hasher.verify(Password, hash)) ++checks;
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (auto& worker : workers) worker.join();
    std::printf("password checks: %.1f a second on %u threads (%llu passes, %zu KiB)\n",
                static_cast<double>(checks) / seconds, threads,
                static_cast<unsigned long long>(settings.hashCost.passes), settings.hashCost.memoryKib);
    return 0;
}

int recordScores(const ServiceSettings& settings, int members, int scores, int days) {
    const auto storage = openStorage(settings.database);
    std::vector<std::int64_t> ids;
    for (int i = 0; i < members; ++i) {
        const std::string email = "spelare" + std::to_string(i) + "@example.se";
        ids.push_back(storage->addMember(email, emailKey(email), "unused", std::nullopt, 0).value_or(0));
    }
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::int64_t span = static_cast<std::int64_t>(days) * 86400;
    std::uint64_t spread = 88172645463325252ull;  // a fixed xorshift: the same scores every run
    for (int i = 0; i < scores; ++i) {
        spread ^= spread << 13;
        spread ^= spread >> 7;
        spread ^= spread << 17;
        RecordedScore score;
        score.memberId = ids[static_cast<std::size_t>(i % members)];
        score.report.score = static_cast<std::int32_t>(5 * (1 + spread % 2000));
        score.report.elapsedMs = 600000 + i;
        score.report.processor = "CPU UNKNOWN";
        score.recordedAt = now - static_cast<std::int64_t>(spread % static_cast<std::uint64_t>(span));
        storage->recordScore(score);
    }
    return 0;
}

int count(const ServiceSettings& settings) {
    const bool postgres = settings.database.starts_with("postgresql://");
    const auto connection =
        postgres ? openPostgresConnection(settings.database) : openSqliteConnection(settings.database);
    const auto rows = connection->run(
        "SELECT COUNT(*), COUNT(DISTINCT member_id || ':' || score || ':' || elapsed_ms) FROM scores", {});
    std::printf("recorded: %s scores, %s distinct games\n", rows[0][0].value_or("?").c_str(),
                rows[0][1].value_or("?").c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    const auto settings = readServiceSettingsFromEnvironment(error);
    if (!settings) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (arguments.size() == 4 && arguments[0] == "prepare")
        return prepare(*settings, std::stoi(arguments[1]), std::stoi(arguments[2]), arguments[3]);
    if (arguments.size() == 2 && arguments[0] == "hashrate")
        return hashRate(*settings, std::stoi(arguments[1]));
    if (arguments.size() == 1 && arguments[0] == "count") return count(*settings);
    if (arguments.size() == 4 && arguments[0] == "scores")
        return recordScores(*settings, std::stoi(arguments[1]), std::stoi(arguments[2]),
                            std::stoi(arguments[3]));
    std::fprintf(stderr,
                 "usage: frosto_service_bench_forms prepare MEMBERS FORMS FILE | hashrate SECONDS | count"
                 " | scores MEMBERS SCORES DAYS\n");
    return 2;
}
