/*
 * Paces frames against one base time: frame n is due n slots after clockBase, so a late frame does
 * not push back the ones behind it. Pauses are absorbed by moving the base, blocking sounds by
 * moving the count.
 */
#include "app/frame_clock.h"

#include "platform/platform.h"

void FrameClock::restartClock() {
    clockBase = platform::milliseconds();
    frameStart = clockBase;
    frameCount = 0;
}

void FrameClock::restartForFirstPicture() {
    restartClock();
    // Back by 40 - 3 = 37 ms, so frame 1, due at base + 40, comes 3 ms from now.
    clockBase -= FrameSlot - FirstPictureDelay;
}

void FrameClock::waitForFrame() {
    frameStart = platform::milliseconds();
    const std::uint32_t due = frameCount * FrameSlot;
    // Asleep to the due time, not spinning on the clock; the loop only guards
    // against a sleep that ends early.
    for (std::uint32_t elapsed = frameStart - clockBase; elapsed < due;
         elapsed = platform::milliseconds() - clockBase) {
        platform::sleepUntil(clockBase + due);
    }
}

bool FrameClock::frameOnTime() const {
    // Judged by the time taken before the sleep: with frame 2 due at 80, a start at 79 is drawn
    // and one at 80 is not.
    return frameStart - clockBase < frameCount * FrameSlot;
}

void FrameClock::endFrame() {
    frameCount = frameCount + 1;
}

void FrameClock::resyncClock() {
    // Rounds down: 130 ms gives 3, and endFrame then makes the next frame 4, due at 160.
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
