// The competition's periods: 28 days each, one after the other from the first day,
// or as many as configured.
#include "service/scores/competition.h"

#include <gtest/gtest.h>

namespace service {

namespace {

constexpr std::int64_t Start = 20000;

std::int64_t at(std::int64_t day, std::int64_t second = 0) {
    return (Start + day) * SecondsPerDay + second;
}

TEST(CompetitionTest, PeriodsFollowEachOtherOrEndAsConfigured) {
    struct Case {
        std::int64_t periods;
        std::int64_t now;
        std::optional<int> dayNumber;
        std::int64_t periodStart;
    };
    const Case cases[] = {
        {0, at(-1), std::nullopt, Start},               // before the first day
        {0, at(0), 1, Start},                           // the first day
        {0, at(27, SecondsPerDay - 1), 28, Start},      // the last second of the first period
        {0, at(28), 1, Start + 28},                     // the next period begins
        {0, at(28 * 5 + 9), 10, Start + 28 * 5},        // the sixth period's tenth day
        {1, at(27), 28, Start},                         // one period only...
        {1, at(28), std::nullopt, Start},               // ...and after it, nothing runs
        {2, at(28 * 2 + 3), std::nullopt, Start + 28},  // past the last of two: the last
    };
    for (const Case& c : cases) {
        const Competition competition(Start, c.periods);
        EXPECT_EQ(competition.dayNumber(c.now), c.dayNumber) << c.periods << " " << c.now;
        EXPECT_EQ(competition.running(c.now), c.dayNumber.has_value());
        const Competition period = competition.periodAt(c.now);
        EXPECT_EQ(period.startDay(), c.periodStart) << c.periods << " " << c.now;
        EXPECT_EQ(period.day(1)->from, c.periodStart * SecondsPerDay);
        EXPECT_EQ(period.period().to, (c.periodStart + 28) * SecondsPerDay);
    }
}

}  // namespace

}  // namespace service
