// What an actor reads to be steered: a direction on two axes and a fire button,
// filled by poll.
#pragma once

#include <cstdint>

class InputDevice {
public:
    virtual void poll() = 0;
    virtual ~InputDevice() = default;

    std::int32_t dx = 0;    // -1 left, 0 none, +1 right
    std::int32_t dy = 0;    // -1 up, 0 none, +1 down
    std::int32_t fire = 0;  // 1 while the fire key is pressed
};
