/*
 * Scores a dot once: while the penguin lives, its box covering the dot's centre adds the points
 * and marks the dot dead.
 */
#include "world/actors/dot.h"

#include "world/actors/player.h"
#include "world/counter_display.h"
#include "world/world.h"

Dot::Dot(Image* spriteImage, FrameSurface* frame, float x, float y) : Actor(spriteImage, frame) {
    setPosition(x, y, 0.0f);
    staysPut = true;
}

void Dot::update() {
    if (player->dead || dead) return;
    if (!centreInside(player->box)) return;
    scoreDisplay->add(Points);
    dead = true;
}
