// The virtual clock: every read moves it by the read step, so a busy wait ends;
// a sleep jumps it. Nothing waits for real time.
#include "platform/headless/headless_state.h"

using headless::detail::state;

namespace platform {

std::uint32_t milliseconds() {
    const std::uint32_t now = state().clock;
    ++state().clockReads;
    headless::detail::advance(state().readStep);
    return now;
}

void sleepMilliseconds(std::uint32_t ms) {
    headless::detail::advance(ms);
}

void sleepUntil(std::uint32_t due) {
    const std::uint32_t ahead = due - state().clock;
    if (ahead < 0x80000000u) headless::detail::advance(ahead);
}

std::int64_t calendarSeconds() {
    const std::int64_t seconds = state().calendarEpoch + state().clock / 1000;
    headless::detail::advance(state().readStep);
    return seconds;
}

}  // namespace platform

namespace headless {

void setClock(std::uint32_t ms) {
    detail::state().clock = ms;
}
std::uint32_t clock() {
    return detail::state().clock;
}
void setReadStep(std::uint32_t ms) {
    detail::state().readStep = ms;
}
void setCalendarEpoch(std::int64_t seconds) {
    detail::state().calendarEpoch = seconds;
}
std::size_t clockReads() {
    return detail::state().clockReads;
}

}  // namespace headless
