#include "world/actors/player.h"

#include "world/actors/input_device.h"
#include "world/level_layout_table.h"
#include "world/maze.h"

Player::Player(const DirectionSprites& directionSprites, FrameSurface* frame)
    : Actor(directionSprites[1], frame), sprites(directionSprites) {
    reset();
}

void Player::reset() {
    setPosition(static_cast<float>(PlayerStart.x), static_cast<float>(PlayerStart.y), 0.0f);
    direction = {};
    wish = {};
    setSprite(sprites[1]);
    powered = false;
}

void Player::powerUp() {
    // A pill taken while powered starts the count again; counts are not added.
    powerTicks = PowerDuration;
    powered = true;
}

void Player::update() {
    if (dead) return;
    if (powered && --powerTicks <= 0) powered = false;
    if (input->dx != 0 || input->dy != 0)
        wish = {static_cast<float>(input->dx), static_cast<float>(input->dy)};
    move();
    wrapThroughTunnels(*this, direction);
    faceDirection(*this, sprites, direction);
}

void Player::move() {
    const Vector3 m = mapPosition;
    // The test looks one pixel ahead along the unscaled direction; the move is scaled by speed.
    if (maze->isOnPath(m.x + wish.dx, m.y + wish.dy)) {
        direction = wish;
        moveBy(wish.dx * speed, wish.dy * speed, 0.0f);
    } else if (maze->isOnPath(m.x + direction.dx, m.y + direction.dy)) {
        moveBy(direction.dx * speed, direction.dy * speed, 0.0f);
    }
}
