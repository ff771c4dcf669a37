// The part of the picture that changes only when a dot or a pill is eaten or a
// level is laid out: the background with the living dots and pills on it. It is
// drawn once and then copied into each frame whole, which gives the same bytes
// as drawing the background and every dot and pill one by one.
#pragma once

#include <vector>

#include "graphics/image.h"
#include "world/object_list.h"

class Entity;

class StillLayer {
public:
    // Draws `background` at (0, 0) into `frame`, then the still objects at the
    // head of `objects` (rewound here), and returns the first object it did not
    // draw, the list's cursor just past it; null when none is left.
    GameObject* draw(Image& frame, const Image& background, ObjectList& objects);

private:
    struct Placed {
        const Image* sprite;
        int x;
        int y;
        bool operator==(const Placed&) const = default;
    };

    bool fitsInside(const Placed& placed) const;
    void redraw(const Image& background);

    Image layer_{0, 0};
    const Image* background_ = nullptr;
    std::vector<Placed> drawn_;  // what the layer holds, in drawing order
    std::vector<Placed> due_;    // what this frame asks for
};
