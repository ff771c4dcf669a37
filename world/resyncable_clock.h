// What a tick may ask of the clock that runs the frames: after the game stood
// still on purpose (the death sound played to its end), the frame due next is
// the one the wall clock has reached, so the ticks it held up are not made up.
#pragma once

class ResyncableClock {
public:
    virtual void resyncClock() = 0;

protected:
    ~ResyncableClock() = default;
};
