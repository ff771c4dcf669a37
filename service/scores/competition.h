// The competitions of one period: a daily competition with a winner each day for
// the first two weeks, a weekly one with a winner each week for four weeks, and the
// bonus competition for the members who recruit the most new members over the
// whole period. Days run from midnight to midnight, UTC.
#pragma once

#include <cstdint>
#include <optional>

#include "service/basics/calendar.h"

namespace service {

constexpr int DailyCompetitionDays = 14;
constexpr int WeeklyCompetitionWeeks = 4;
constexpr int CompetitionDays = 7 * WeeklyCompetitionWeeks;

// Seconds since 1970, UTC, from `from` up to but not including `to`.
struct TimeSpan {
    std::int64_t from = 0;
    std::int64_t to = 0;
};

// Periods follow each other from the first day: when one ends the next begins, up
// to `periods` of them (0: no end).
class Competition {
public:
    explicit Competition(std::int64_t startDay, std::int64_t periods = 0)
        : startDay_(startDay), periods_(periods) {}

    // The period `now` falls in: before the first, the first; past the last, the last.
    // Its own days, weeks and span are those below.
    Competition periodAt(std::int64_t now) const;

    std::int64_t startDay() const { return startDay_; }
    bool running(std::int64_t now) const { return dayNumber(now).has_value(); }
    // The day of its period (1 to 28) that `now` falls on, or nothing outside every period.
    std::optional<int> dayNumber(std::int64_t now) const;

    // Of the first period: day 1 to 14 of the daily competition, week 1 to 4 of the weekly one.
    std::optional<TimeSpan> day(int number) const;
    std::optional<TimeSpan> week(int number) const;
    TimeSpan period() const;

private:
    std::int64_t startDay_;
    std::int64_t periods_;
};

}  // namespace service
