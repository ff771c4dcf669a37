// The clock services: a monotonic millisecond count, sleeping, calendar seconds.
#include <time.h>

#include <cerrno>
#include <cstdint>

#include "platform/platform.h"

namespace platform {

std::uint32_t milliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Truncated to 32 bits on purpose: the game takes differences, which survive the wrap.
    const std::uint64_t ms =
        static_cast<std::uint64_t>(now.tv_sec) * 1000 + static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
    return static_cast<std::uint32_t>(ms);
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
