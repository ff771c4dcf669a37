// Days of the calendar, as the competitions count them: from midnight to midnight,
// UTC, numbered from 1970-01-01 (day 0).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace service {

constexpr std::int64_t SecondsPerDay = 86400;

// "YYYY-MM-DD" as its day; nothing when it is no such date.
std::optional<std::int64_t> parseDay(const std::string& text);
// The day as "YYYY-MM-DD".
std::string dayText(std::int64_t day);

}  // namespace service
