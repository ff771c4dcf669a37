// The cadence of the game: one frame every 40 ms, two ticks each. A frame that
// starts late still ticks but is not drawn.
#pragma once

#include <cstdint>

#include "world/resyncable_clock.h"

class FrameClock final : public ResyncableClock {
public:
    static constexpr std::uint32_t FrameSlot = 40;

    void restartClock();
    // As restartClock, set back by a slot less FirstPictureDelay: frame 0 runs
    // at once, undrawn as ever, and frame 1, the first picture, falls due
    // FirstPictureDelay later instead of a whole slot.
    void restartForFirstPicture();
    // Room for frame 0 (two ticks of the finished game, nothing drawn: well under a
    // millisecond), the loop's look at the queue and the edges of the millisecond clock.
    static constexpr std::uint32_t FirstPictureDelay = 3;
    void waitForFrame();
    bool frameOnTime() const;
    void endFrame();
    // After the blocking death sound: the frame due next is the one the wall clock has reached.
    void resyncClock() override;
    // After a modal dialog: the time it stood open does not count.
    void resumeClock();
    // After the loop was held for `heldMs` between frames (a menu open, the window
    // dragged): that time does not count, and the next frame is due as it would
    // have been without it, so it is drawn and no frame is owed.
    void discountPause(std::uint32_t heldMs);
    // Milliseconds since the current game began, without dialog time.
    std::uint32_t gameClockTime() const;

    std::uint32_t clockBase = 0;
    std::uint32_t frameCount = 0;
    std::uint32_t frameStart = 0;
};
