// An entity with a per-tick update that may read an input device and can blink.
#pragma once

#include "world/entity.h"

class InputDevice;

class Actor : public Entity {
public:
    Actor(Image* spriteImage, FrameSurface* frame) : Entity(spriteImage, frame) {}

    void draw() override;
    bool still() const override { return staysPut && !blinking && !blinkPhase; }
    virtual void update() = 0;

    // Boxes that only touch overlap.
    bool overlaps(const Entity& other) const;

    InputDevice* input = nullptr;
    bool blinking = false;
    bool caught = false;  // the penguin only: a butterfly has caught it
    bool blinkPhase = false;

protected:
    bool staysPut = false;  // the dots and pills: they never move
};
