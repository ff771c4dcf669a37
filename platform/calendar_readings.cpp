// The calendar clock read in a tight loop on the calling thread, for every
// backend that has a thread to spare for it (a score attempt runs aside).
#include "platform/platform.h"

namespace platform {

std::int64_t countCalendarReadings(std::int64_t last) {
    std::int64_t count = 0;
    while (calendarSeconds() <= last) ++count;
    return count;
}

}  // namespace platform
