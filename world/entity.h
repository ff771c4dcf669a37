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
    // True for a picture that never moves, blinks or changes by itself, so that the
    // world may draw it once into its still layer instead of every frame.
    virtual bool still() const { return false; }
    // Whether draw() puts anything into the frame, and the top-left corner it uses.
    bool shown() const { return visible && surface != nullptr && !dead; }
    std::int32_t left() const { return truncateToPixel(position.x - halfSize.x); }
    std::int32_t top() const { return truncateToPixel(position.y - halfSize.y); }

    void setSprite(Image* image);
    void setPosition(float x, float y, float z);
    void moveBy(float dx, float dy, float dz);
    void updateBox();
    void inflateBox(std::int32_t n);
    // The pick-up test of dots and pills against the penguin's box.
    bool centreInside(const CollisionBox& other) const {
        // The low-x margin is 2 where the other three are 1; the game has always picked up that way.
        return other.minX + 2.0f <= position.x && other.maxX - 1.0f >= position.x &&
               other.minY + 1.0f <= position.y && other.maxY - 1.0f >= position.y;
    }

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
