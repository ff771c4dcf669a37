// A power pill: taken like a dot, it plays a sound and powers the penguin.
#pragma once

#include "world/actor.h"

class PowerPill : public Actor {
public:
    PowerPill(Image* spriteImage, FrameSurface* frame, float x, float y);
    void update() override;
};
