#include "app/frame_clock.h"

#include "platform/platform.h"

namespace {

// The wait sleeps while more than this remains, then polls the clock for the
// rest, so the cadence stays exact without keeping a core busy.
constexpr std::uint32_t PollMargin = 1;

}  // namespace

void FrameClock::restartClock() {
    clockBase = platform::milliseconds();
    frameStart = clockBase;
    frameCount = 0;
}

void FrameClock::waitForFrame() {
    frameStart = platform::milliseconds();
    const std::uint32_t due = frameCount * FrameSlot;
    for (std::uint32_t elapsed = frameStart - clockBase; elapsed < due;
         elapsed = platform::milliseconds() - clockBase) {
        const std::uint32_t remaining = due - elapsed;
        if (remaining > PollMargin) platform::sleepMilliseconds(remaining - PollMargin);
    }
}

bool FrameClock::frameOnTime() const {
    return frameStart - clockBase < frameCount * FrameSlot;
}

void FrameClock::endFrame() {
    frameCount = frameCount + 1;
}

void FrameClock::resyncClock() {
    frameCount = (platform::milliseconds() - clockBase) / FrameSlot;
}

void FrameClock::resumeClock() {
    clockBase = platform::milliseconds() - frameCount * FrameSlot;
}

void FrameClock::discountPause(std::uint32_t heldMs) {
    clockBase += heldMs;
}

std::uint32_t FrameClock::gameClockTime() const {
    return platform::milliseconds() - clockBase;
}
