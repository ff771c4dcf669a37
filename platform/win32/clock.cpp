// The clock services: the multimedia millisecond clock at 1 ms resolution,
// sleeping, calendar seconds.
#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include <ctime>

#include "platform/platform.h"

namespace {

// Asks for 1 ms timer resolution for the whole run, so that both the clock and
// Sleep keep the 40 ms frame cadence; given back when the program ends.
struct TimerResolution {
    TimerResolution() { timeBeginPeriod(1); }
    ~TimerResolution() { timeEndPeriod(1); }
};

void holdTimerResolution() {
    static const TimerResolution held;
}

}  // namespace

namespace platform {

std::uint32_t milliseconds() {
    holdTimerResolution();
    return timeGetTime();
}

void sleepMilliseconds(std::uint32_t ms) {
    holdTimerResolution();
    Sleep(ms);
}

// Windows has no absolute-time sleep on this clock: the distance to `due` is
// taken afresh after every sleep, so one that ends early is followed by another.
void sleepUntil(std::uint32_t due) {
    holdTimerResolution();
    for (std::uint32_t ahead = due - timeGetTime(); ahead != 0 && ahead < 0x80000000u;
         ahead = due - timeGetTime()) {
        Sleep(ahead);
    }
}

std::int64_t calendarSeconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

}  // namespace platform
