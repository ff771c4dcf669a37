// The virtual clock: every read moves it by the read step, so a busy wait ends;
// a sleep jumps it. Nothing waits for real time. A registration's attempt reads
// it from a thread of its own while the dialog paints, so every use holds a lock.
#include <mutex>

#include "platform/headless/headless_state.h"

using headless::detail::state;

namespace {

std::mutex clockMutex;

}  // namespace

namespace headless::detail {

void advance(std::uint32_t ms) {
    const std::lock_guard lock(clockMutex);
    state().clock += ms;
}

}  // namespace headless::detail

namespace platform {

std::uint32_t milliseconds() {
    const std::lock_guard lock(clockMutex);
    const std::uint32_t now = state().clock;
    ++state().clockReads;
    state().clock += state().readStep;
    return now;
}

void sleepMilliseconds(std::uint32_t ms) {
    headless::detail::advance(ms);
}

void sleepUntil(std::uint32_t due) {
    const std::lock_guard lock(clockMutex);
    const std::uint32_t ahead = due - state().clock;
    if (ahead < 0x80000000u) state().clock += ahead;
}

std::int64_t calendarSeconds() {
    const std::lock_guard lock(clockMutex);
    const std::int64_t seconds = state().calendarEpoch + state().clock / 1000;
    state().clock += state().readStep;
    return seconds;
}

}  // namespace platform

namespace headless {

void setClock(std::uint32_t ms) {
    const std::lock_guard lock(clockMutex);
    detail::state().clock = ms;
}
std::uint32_t clock() {
    const std::lock_guard lock(clockMutex);
    return detail::state().clock;
}
void setReadStep(std::uint32_t ms) {
    const std::lock_guard lock(clockMutex);
    detail::state().readStep = ms;
}
void setCalendarEpoch(std::int64_t seconds) {
    const std::lock_guard lock(clockMutex);
    detail::state().calendarEpoch = seconds;
}
std::size_t clockReads() {
    const std::lock_guard lock(clockMutex);
    return detail::state().clockReads;
}

}  // namespace headless
