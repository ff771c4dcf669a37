/*
 * Runs the operator's commands and prints their results to standard output, with errors and usage
 * on standard error. runOperatorCommand first settles which competition period is meant, then
 * matches the arguments by count and word; what matches nothing ends in the usage line and status
 * 2. Winners of a day or week go through printWinner, which shares printStandings with the bonus
 * list. Fingerprints are worked out from files alone and need no storage.
 */
#include "service/operating/operator_commands.h"

#include <chrono>
#include <cstdio>
#include <fstream>

#include "protocol/fingerprint.h"
#include "service/basics/calendar.h"

namespace service {

const char* operatorUsage() {
    return "usage: frosto_service [serve | winners day N | winners week N | winners bonus | suspects | "
           "fingerprint FILE... | --help]\n";
}

namespace {

int usage() {
    std::fputs(operatorUsage(), stderr);
    return 2;
}

// An empty list is no failure: it prints "no entries" and still returns 0.
int printStandings(const std::vector<Standing>& standings, const char* unit) {
    if (standings.empty()) std::printf("no entries\n");
    for (std::size_t i = 0; i < standings.size(); ++i) {
        std::printf("%zu. %s %lld %s%s\n", i + 1, standings[i].email.c_str(),
                    static_cast<long long>(standings[i].value), unit,
                    standings[i].verified ? "" : " (unverified)");
    }
    return 0;
}

int printWinner(const std::optional<TimeSpan>& span, Storage& storage, const char* what, int limit) {
    if (!span) {
        std::fprintf(stderr, "frosto_service: there is no such %s in the competition\n", what);
        return 2;
    }
    // The end of a span is exclusive, so the last day printed is one less: a span from 100 *
    // SecondsPerDay to 107 * SecondsPerDay prints days 100 and 106.
    std::printf("%s to %s (UTC)\n", dayText(span->from / SecondsPerDay).c_str(),
                dayText(span->to / SecondsPerDay - 1).c_str());
    return printStandings(storage.bestScores(span->from, span->to, static_cast<std::size_t>(limit)),
                          "points");
}

// Gives 0 for text that is not a number to its end: "12" gives 12, but "12x" uses two characters
// of three and gives 0. Text without a number, or one too large for int, makes stoi throw and
// gives 0 as well. A negative number passes through as it is.
int number(const std::string& text) {
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        return used == text.size() ? value : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

std::int64_t competitionStartDay(const ServiceSettings& settings, Storage& storage) {
    if (settings.competitionStartDay) return *settings.competitionStartDay;
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    // Today, by UTC, is what goes in, but the answer may be an earlier day already kept, so the
    // result is parsed from what comes back and not taken from today.
    const std::string kept =
        storage.lastingValue("competition_start", dayText(today.time_since_epoch().count()));
    const auto day = parseDay(kept);
    if (!day) throw std::runtime_error("the database keeps a competition start that is not a date");
    return *day;
}

int runOperatorCommand(const std::vector<std::string>& arguments, Storage& storage,
                       const Competition& competitions) {
    // The winners of the period running, or of the last one when they have ended.
    const Competition competition = competitions.periodAt(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    if (arguments.size() == 1 && arguments[0] == "suspects") {
        const auto forms = storage.suspectForms(1000);
        if (forms.empty()) std::printf("no entries\n");
        for (const auto& form : forms) {
            std::printf("%s %s score %d in %d ms, build %u:%u, from %s: %s\n",
                        dayText(form.receivedAt / SecondsPerDay).c_str(), form.email.c_str(),
                        form.report.score, form.report.elapsedMs, form.report.fingerprint,
                        form.report.byteCount, form.client.c_str(), form.reason.c_str());
        }
        return 0;
    }
    // The bonus runs over the whole period and asks for ten recruiters, where a day or a week asks
    // for one winner.
    if (arguments.size() == 2 && arguments[0] == "winners" && arguments[1] == "bonus") {
        const TimeSpan period = competition.period();
        return printStandings(storage.topRecruiters(period.from, period.to, 10), "recruits");
    }
    if (arguments.size() == 3 && arguments[0] == "winners" && arguments[1] == "day")
        return printWinner(competition.day(number(arguments[2])), storage, "day", 1);
    if (arguments.size() == 3 && arguments[0] == "winners" && arguments[1] == "week")
        return printWinner(competition.week(number(arguments[2])), storage, "week", 1);
    return usage();
}

int printFingerprints(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2) return usage();
    // The files start at 1, after the command word. The first file that cannot be opened ends the
    // run with status 1, when the lines of those before it are already printed.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::ifstream file(arguments[i], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "frosto_service: cannot read %s\n", arguments[i].c_str());
            return 1;
        }
        Fingerprint fingerprint;
        char buffer[65536];
        // A read that falls short of the buffer fails, yet its bytes count, so gcount keeps the
        // loop going for them: a file of 70000 bytes gives 65536, then 4464, then 0, which ends
        // it.
        while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
            fingerprint.add(reinterpret_cast<const std::uint8_t*>(buffer),
                            static_cast<std::size_t>(file.gcount()));
        }
        std::printf("%u:%llu\n", fingerprint.hash(),
                    static_cast<unsigned long long>(fingerprint.byteCount()));
    }
    return 0;
}

}  // namespace service
