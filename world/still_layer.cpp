#include "world/still_layer.h"

#include <cstring>

#include "world/entity.h"

bool StillLayer::fitsInside(const Placed& placed) const {
    // Clipped at the layer's edge, a sprite would lose what the frame beyond it shows.
    return placed.x >= 0 && placed.y >= 0 && placed.x + placed.sprite->width <= layer_.width &&
           placed.y + placed.sprite->height <= layer_.height;
}

void StillLayer::redraw(const Image& background) {
    if (background_ != &background || layer_.width != background.width ||
        layer_.height != background.height) {
        if (!layer_.allocate(background.width, background.height)) {
            background_ = nullptr;
            return;
        }
    }
    std::memcpy(layer_.pixels, background.pixels,
                static_cast<std::size_t>(background.width) * background.height);
    // Transparent background pixels stay transparent where no sprite covers them,
    // so the frame's own pixels show through there as before.
    layer_.opaque = background.opaque;
    for (const Placed& placed : due_) layer_.blit(*placed.sprite, placed.x, placed.y);
    background_ = &background;
    drawn_ = due_;
}

GameObject* StillLayer::draw(Image& frame, const Image& background, ObjectList& objects) {
    if (background.pixels == nullptr) {
        objects.rewind();
        return objects.next();
    }
    if (background_ != &background) redraw(background);
    due_.clear();
    GameObject* rest = nullptr;
    objects.rewind();
    while (GameObject* object = objects.next()) {
        auto* entity = static_cast<Entity*>(object);
        if (!entity->still() || (entity->shown() && entity->surface != &frame)) {
            rest = object;
            break;
        }
        if (!entity->shown()) continue;
        const Placed placed{entity->sprite, entity->left(), entity->top()};
        if (background_ != nullptr && !fitsInside(placed)) {
            rest = object;
            break;
        }
        due_.push_back(placed);
    }
    if (background_ == nullptr || due_ != drawn_) redraw(background);
    if (background_ == nullptr) {
        // No memory for the layer: the background alone, and every object drawn by itself.
        frame.blit(background, 0, 0);
        objects.rewind();
        return objects.next();
    }
    frame.blit(layer_, 0, 0);
    return rest;
}
