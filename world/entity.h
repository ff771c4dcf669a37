// A sprite at a floating-point position (its centre) with a collision box.
#pragma once

#include "graphics/frame_surface.h"
#include "graphics/image.h"
#include "world/game_object.h"
#include "world/geometry.h"

class Entity : public GameObject {
public:
    Entity(Image* spriteImage, FrameSurface* frame);

    virtual void draw();

    void setSprite(Image* image);
    void setPosition(float x, float y, float z);
    void moveBy(float dx, float dy, float dz);
    void updateBox();
    void inflateBox(std::int32_t n);
    // The pick-up test of dots and pills against the penguin's box.
    bool centreInside(const CollisionBox& other) const;

    FrameSurface* surface = nullptr;
    Vector3 position;
    Vector3 halfSize;
    Vector3 boxMinOffset;
    Vector3 boxMaxOffset;
    Image* sprite = nullptr;
    Vector3 mapPosition;  // what the movement rules read; always equal to position
    bool visible = true;
    CollisionBox box;
};
