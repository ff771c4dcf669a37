/*
 * Draws an actor, leaving out every second draw call while it blinks, and tests two boxes for
 * overlap on x and y alone.
 */
#include "world/actor.h"

void Actor::draw() {
    blinkPhase = blinking ? !blinkPhase : false;
    if (!blinkPhase) Entity::draw();
}

bool Actor::overlaps(const Entity& other) const {
    return !(other.box.minX > box.maxX || other.box.maxX < box.minX || other.box.minY > box.maxY ||
             other.box.maxY < box.minY);
}
