// The arrow keys and space, sampled at the start of every tick; nothing is queued.
#pragma once

#include "actors/input_device.h"

class Keyboard : public InputDevice {
public:
    void poll() override;
};
