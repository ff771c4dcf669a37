// The browser's clocks. A wait hands the page back to the browser (the program is
// suspended and resumed by ASYNCIFY), so the page keeps drawing and hearing keys.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "platform/platform.h"
#include "platform/web/page_calls.h"

namespace platform {

std::uint32_t milliseconds() {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(emscripten_get_now()));
}

void sleepMilliseconds(std::uint32_t ms) {
    emscripten_sleep(ms);
}

void sleepUntil(std::uint32_t due) {
    const std::uint32_t left = due - milliseconds();
    if (left == 0 || left >= 0x80000000u) return;
    emscripten_sleep(left);
}

std::int64_t calendarSeconds() {
    return static_cast<std::int64_t>(std::floor(emscripten_date_now() / 1000.0));
}

// In a worker of the page, which reads the same clock as fast as it can, while
// the program is suspended and the page goes on drawing and answering.
std::int64_t countCalendarReadings(std::int64_t last) {
    return static_cast<std::int64_t>(frostoCountCalendarReadings(static_cast<double>(last)));
}

}  // namespace platform
