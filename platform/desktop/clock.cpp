// The clock services: a monotonic millisecond count, sleeping, calendar seconds.
#include <time.h>

#include <cerrno>
#include <cstdint>

#include "platform/platform.h"

namespace platform {

namespace {

std::uint64_t monotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 + static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
}

}  // namespace

std::uint32_t milliseconds() {
    // Truncated to 32 bits on purpose: the game takes differences, which survive the wrap.
    return static_cast<std::uint32_t>(monotonicMilliseconds());
}

void sleepUntil(std::uint32_t due) {
    const std::uint64_t now = monotonicMilliseconds();
    const std::uint32_t ahead = due - static_cast<std::uint32_t>(now);
    if (ahead == 0 || ahead >= 0x80000000u) return;
    // The very moment the millisecond clock turns to `due`.
    const std::uint64_t wake = now + ahead;
    const timespec at{static_cast<time_t>(wake / 1000), static_cast<long>(wake % 1000) * 1000000};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

void sleepMilliseconds(std::uint32_t ms) {
    timespec wanted{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
    timespec left{};
    while (nanosleep(&wanted, &left) != 0 && errno == EINTR) wanted = left;
}

std::int64_t calendarSeconds() {
    return static_cast<std::int64_t>(time(nullptr));
}

}  // namespace platform
