// The arrow keys and space, sampled at the start of every tick; nothing is queued.
#pragma once

#include "world/actors/input_device.h"
#include "world/replay.h"

class Keyboard : public InputDevice {
public:
    void poll() override;

    // When set, every poll adds the keys it read to this replay.
    Replay* recording = nullptr;
    // When set, the keys come from this replay instead of the platform.
    ReplayCursor* playback = nullptr;
};
