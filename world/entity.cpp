/*
 * Keeps an entity's position and collision box in step and draws its sprite. setPosition and
 * moveBy change the position, copy it to mapPosition and end in updateBox, which derives the box
 * from the position, the two offsets and half the sprite's size.
 */
#include "world/entity.h"

Entity::Entity(Image* spriteImage, FrameSurface* frame) : surface(frame) {
    // The sprite comes first, since setPosition builds the box from the sizes that setSprite
    // stores.
    setSprite(spriteImage);
    setPosition(100.0f, 100.0f, 0.0f);
}

void Entity::setSprite(Image* image) {
    const auto width = static_cast<float>(image->width);
    const auto height = static_cast<float>(image->height);
    halfSize = {width * 0.5f, height * 0.5f, 0.0f};
    boxMinOffset = {0.0f, 0.0f, 0.0f};
    boxMaxOffset = {width, height, 0.0f};
    sprite = image;
    // The box is left alone on purpose: it keeps its old value until the next move,
    // which is why a penguin reset after moving keeps its shrunk box.
}

void Entity::setPosition(float x, float y, float z) {
    position = {x, y, z};
    mapPosition = position;
    updateBox();
}

void Entity::moveBy(float dx, float dy, float dz) {
    position.x += dx;
    position.y += dy;
    position.z += dz;
    mapPosition = position;
    updateBox();
}

void Entity::updateBox() {
    box.minX = position.x + boxMinOffset.x - halfSize.x;
    box.minY = position.y + boxMinOffset.y - halfSize.y;
    box.minZ = position.z + boxMinOffset.z - halfSize.z;
    box.maxX = position.x + boxMaxOffset.x - halfSize.x;
    box.maxY = position.y + boxMaxOffset.y - halfSize.y;
    box.maxZ = position.z + boxMaxOffset.z - halfSize.z;
}

// The offsets keep the change, so two calls with 2 widen each side by 4, until setSprite resets
// them. A negative n shrinks the box.
void Entity::inflateBox(std::int32_t n) {
    const auto amount = static_cast<float>(n);
    boxMinOffset.x -= amount;
    boxMinOffset.y -= amount;
    boxMaxOffset.x += amount;
    boxMaxOffset.y += amount;
    updateBox();
}

void Entity::draw() {
    if (shown()) surface->blit(*sprite, left(), top());
}
