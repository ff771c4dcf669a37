// A dot: 5 points when its centre falls inside the penguin's box.
#pragma once

#include "world/actor.h"

class Dot : public Actor {
public:
    static constexpr std::int32_t Points = 5;

    Dot(Image* spriteImage, FrameSurface* frame, float x, float y);
    void update() override;
};
