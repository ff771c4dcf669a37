// Helpers of the service's load benchmark (bench/service/registrations.sh):
//
//   frosto_service_bench_forms prepare MEMBERS FORMS FILE   members in the database, and FORMS
//                                                           distinct valid score forms, one a line
//   frosto_service_bench_forms games MEMBERS FORMS FILE     the same, each form a whole game with
//                                                           its replay, for the service to play again
//   frosto_service_bench_forms hashrate SECONDS              password checks a second on every core
//   frosto_service_bench_forms checks COUNT CHECKER          on one core, side by side: the service's
//                                                           check of a long game's replay (CHECKER is
//                                                           frosto_replay_check), one password check,
//                                                           and the checker's memory on a zip bomb
//   frosto_service_bench_forms count                         scores recorded, and distinct games
//   frosto_service_bench_forms scores MEMBERS SCORES DAYS    members, and SCORES games recorded
//                                                           over the DAYS up to now (for the boards)
//   frosto_service_bench_forms route FILE                    the replay FILE recorded as a verified
//                                                           score, the first of an empty database
//                                                           (/repris/1: the browser figures play it)
//
// The database, the key and the hash cost come from the service's own settings.
#include <sodium.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "protocol/form_text.h"
#include "protocol/score_protocol.h"
#include "service/members/member_rules.h"
#include "service/operating/service_settings.h"
#include "service/scores/replay_verifier.h"
#include "service/storage/postgres_connection.h"
#include "service/storage/sqlite_connection.h"
#include "service/storage/storage.h"
#include "world/replay.h"
#include "world/replay_player.h"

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

void addMembers(const ServiceSettings& settings, int members) {
    const PasswordHasher hasher(settings.hashCost);
    const auto storage = openStorage(settings.database);
    // One hash for all: each check costs the same, and preparing stays quick.
    const std::string hash = hasher.hash(Password);
    for (int i = 0; i < members; ++i) {
        const std::string email = "spelare" + std::to_string(i) + "@example.se";
        storage->addMember(email, emailKey(email), hash, std::nullopt, 0);
    }
}

std::string memberEmail(int form, int members) {
    return "spelare" + std::to_string(form % members) + "@example.se";
}

int prepare(const ServiceSettings& settings, int members, int forms, const std::string& path) {
    addMembers(settings, members);
    std::ofstream out(path);
    for (int i = 0; i < forms; ++i) {
        // Every form a game of its own: no two share member, score and playing time.
        out << form(settings.scrambleKey, memberEmail(i, members), 5 * (1 + i % 100), 600000 + i) << "\n";
    }
    return out ? 0 : 1;
}

// A whole game of a restless player from `seed`: another direction every 3 to 40
// ticks until the butterflies have taken the last life. Its replay as the game
// records it, its score and its playing time (the ticks and the death sounds).
bool restlessGame(std::uint32_t seed, Replay& game, std::int32_t& score, std::int32_t& elapsedMs) {
    std::minstd_rand draw(seed);
    Replay keys;
    keys.seed = seed;
    while (keys.tickCount < 60000) {
        const auto held = static_cast<std::uint8_t>(1u << (draw() % 4));
        for (std::uint32_t tick = 3 + draw() % 38; tick > 0; --tick) keys.record(held);
    }
    const ReplayOutcome outcome = playReplay(keys);
    if (!outcome.ended) return false;
    // The game ended within the keys: its replay is theirs up to that tick.
    game = Replay{};
    game.seed = seed;
    for (const KeyRun& run : keys.runs) {
        for (std::uint32_t tick = 0; tick < run.ticks && game.tickCount < outcome.ticks; ++tick)
            game.record(run.keys);
    }
    game.endChecksum = outcome.endChecksum;
    score = outcome.score;
    elapsedMs = static_cast<std::int32_t>(outcome.ticks * MsPerTick + outcome.pausedMs);
    return true;
}

int prepareGames(const ServiceSettings& settings, int members, int forms, const std::string& path) {
    addMembers(settings, members);
    std::ofstream out(path);
    std::uint32_t seed = 1;
    for (int i = 0; i < forms; ++i) {
        Replay game;
        std::int32_t score = 0;
        std::int32_t elapsedMs = 0;
        while (!restlessGame(seed++, game, score, elapsedMs)) {
        }
        out << form(settings.scrambleKey, memberEmail(i, members), score, elapsedMs)
            << "&fc=" << encodeFormBytes(packReplay(game)) << "\n";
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

template <typename Work>
double millisecondsEach(int count, Work work) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
           count;
}

// The largest resident memory of any checker process so far, in KiB.
long checkerPeakKib() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

int compareChecks(const ServiceSettings& settings, int count, const std::string& checker) {
    // The longest of the first restless games: the checker's cost grows with the ticks.
    Replay longest;
    std::int32_t score = 0;
    std::int32_t elapsedMs = 0;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        Replay game;
        std::int32_t gameScore = 0;
        std::int32_t gameMs = 0;
        if (restlessGame(seed, game, gameScore, gameMs) && game.tickCount > longest.tickCount) {
            longest = game;
            score = gameScore;
            elapsedMs = gameMs;
        }
    }
    ProcessReplayVerifier verifier(checker, 1, std::chrono::seconds(20));
    const std::vector<std::uint8_t> file = packReplay(longest);
    bool verified = true;
    const double gameMsEach = millisecondsEach(
        count, [&] { verified = verifier.verify(file, score, elapsedMs).verified && verified; });
    const long peakOnGames = checkerPeakKib();
    // Five megabytes of zeros: what a form's replay field can hold inflates to no more.
    const std::vector<std::uint8_t> bomb = platform::compressBytes(std::vector<std::uint8_t>(5u << 20, 0));
    bool refused = true;
    const double bombMsEach = millisecondsEach(
        count, [&] { refused = !verifier.verify(bomb, score, elapsedMs).verified && refused; });
    const long peakOnBombs = checkerPeakKib();
    const PasswordHasher hasher(settings.hashCost);
    const std::string hash = hasher.hash(Password);
    bool matched = true;
    const double hashMsEach =
        millisecondsEach(count, [&] { matched = hasher.verify(Password, hash) && matched; });
    std::printf("replay check: %.1f ms for a game of %u ticks (%.0f s of play; %s), %u bytes packed\n",
                gameMsEach, longest.tickCount, longest.tickCount * MsPerTick / 1000.0,
                verified ? "verified" : "NOT VERIFIED", static_cast<unsigned>(file.size()));
    std::printf("zip bomb (%u bytes packed, 5 MiB inflated): %.1f ms (%s)\n",
                static_cast<unsigned>(bomb.size()), bombMsEach, refused ? "refused" : "NOT REFUSED");
    std::printf("checker's peak memory: %ld KiB on games, %ld KiB after the bombs\n", peakOnGames,
                peakOnBombs);
    std::printf("password check: %.1f ms (%llu passes, %zu KiB); replay check / password check = %.3f\n",
                hashMsEach, static_cast<unsigned long long>(settings.hashCost.passes),
                settings.hashCost.memoryKib, gameMsEach / hashMsEach);
    return verified && refused && matched ? 0 : 1;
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

int recordRoute(const ServiceSettings& settings, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    const auto storage = openStorage(settings.database);
    const std::string email = "rutten@example.se";
    const auto member = storage->addMember(email, emailKey(email), "unused", std::nullopt, 0);
    if (bytes.empty() || !member) return 1;
    RecordedScore score;
    score.memberId = *member;
    score.report.score = 1150;
    score.report.elapsedMs = 121000;
    score.report.processor = "CPU UNKNOWN";
    score.recordedAt =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    return storage->recordScore(score, {true, encodeFormBytes(bytes), "route", 3, ""}) ? 0 : 1;
}

int count(const ServiceSettings& settings) {
    const bool postgres = settings.database.starts_with("postgresql://");
    const auto connection =
        postgres ? openPostgresConnection(settings.database) : openSqliteConnection(settings.database);
    const auto rows = connection->run(
        "SELECT COUNT(*) AS scores, COUNT(DISTINCT member_id || ':' || score || ':' || elapsed_ms) AS games"
        " FROM scores",
        {});
    std::printf("recorded: %s scores, %s distinct games\n", rows[0].text("scores").c_str(),
                rows[0].text("games").c_str());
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
    if (arguments.size() == 4 && arguments[0] == "games")
        return prepareGames(*settings, std::stoi(arguments[1]), std::stoi(arguments[2]), arguments[3]);
    if (arguments.size() == 2 && arguments[0] == "hashrate")
        return hashRate(*settings, std::stoi(arguments[1]));
    if (arguments.size() == 1 && arguments[0] == "count") return count(*settings);
    if (arguments.size() == 3 && arguments[0] == "checks")
        return compareChecks(*settings, std::stoi(arguments[1]), arguments[2]);
    if (arguments.size() == 4 && arguments[0] == "scores")
        return recordScores(*settings, std::stoi(arguments[1]), std::stoi(arguments[2]),
                            std::stoi(arguments[3]));
    if (arguments.size() == 2 && arguments[0] == "route") return recordRoute(*settings, arguments[1]);
    std::fprintf(
        stderr,
        "usage: frosto_service_bench_forms prepare|games MEMBERS FORMS FILE | hashrate SECONDS | count"
        " | checks COUNT CHECKER"
        " | scores MEMBERS SCORES DAYS | route FILE\n");
    return 2;
}
