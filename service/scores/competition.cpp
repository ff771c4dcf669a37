/*
 * Places a moment within the 28-day periods and turns day and week numbers back into spans of
 * seconds, with day, week and period reckoning from startDay_ alone, so that those of a later
 * period are asked of what periodAt returns.
 */
#include "service/scores/competition.h"

#include <algorithm>

namespace service {

Competition Competition::periodAt(std::int64_t now) const {
    // Division truncates towards zero, so moments before 1970 are shifted to round down: -1 falls
    // on day -1, not day 0.
    const std::int64_t day = now >= 0 ? now / SecondsPerDay : (now + 1) / SecondsPerDay - 1;
    std::int64_t index = day < startDay_ ? 0 : (day - startDay_) / CompetitionDays;
    if (periods_ > 0) index = std::min(index, periods_ - 1);
    return Competition(startDay_ + index * CompetitionDays, 1);
}

std::optional<int> Competition::dayNumber(std::int64_t now) const {
    // With start day 100 and no end, a moment on day 130 is in the period from day 128 and gives
    // 3.
    const std::int64_t first = periodAt(now).startDay_ * SecondsPerDay;
    if (now < first) return std::nullopt;
    const std::int64_t number = (now - first) / SecondsPerDay + 1;
    if (number > CompetitionDays) return std::nullopt;
    return static_cast<int>(number);
}

std::optional<TimeSpan> Competition::day(int number) const {
    if (number < 1 || number > DailyCompetitionDays) return std::nullopt;
    const std::int64_t from = (startDay_ + number - 1) * SecondsPerDay;
    return TimeSpan{from, from + SecondsPerDay};
}

std::optional<TimeSpan> Competition::week(int number) const {
    if (number < 1 || number > WeeklyCompetitionWeeks) return std::nullopt;
    const std::int64_t from = (startDay_ + 7 * (number - 1)) * SecondsPerDay;
    return TimeSpan{from, from + 7 * SecondsPerDay};
}

TimeSpan Competition::period() const {
    return {startDay_ * SecondsPerDay, (startDay_ + CompetitionDays) * SecondsPerDay};
}

}  // namespace service
