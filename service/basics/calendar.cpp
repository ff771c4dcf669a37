/*
 * Turns date text into a day count and back through the chrono calendar types. parseDay takes just
 * the fixed ten-character form and refuses everything else with nullopt.
 */
#include "service/basics/calendar.h"

#include <chrono>
#include <cstdio>
#include <string_view>

#include "service/basics/whole_number.h"

namespace service {

std::optional<std::int64_t> parseDay(const std::string& text) {
    // The length is checked first, so the indexing and the substr calls below stay inside the
    // text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto year = wholeNumberBetween<int>(std::string_view(text).substr(0, 4), 1970, 9999);
    const auto month = wholeNumberBetween<unsigned>(std::string_view(text).substr(5, 2), 1, 12);
    const auto day = wholeNumberBetween<unsigned>(std::string_view(text).substr(8, 2), 1, 31);
    if (!year || !month || !day) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(*month),
                                           std::chrono::day(*day)};
    // The ranges above let through days their month lacks, such as 2023-02-30; ok() refuses these,
    // leap years included.
    if (!date.ok()) return std::nullopt;
    return std::chrono::sys_days(date).time_since_epoch().count();
}

std::string dayText(std::int64_t day) {
    const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(day))};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

}  // namespace service
