/*
 * Ends the pill at the first touch by a living penguin; the sound plays asynchronously, so the
 * tick goes on to player->powerUp without waiting for it.
 */
#include "world/actors/power_pill.h"

#include "graphics/resource_ids.h"
#include "platform/platform.h"
#include "world/actors/player.h"
#include "world/world.h"

PowerPill::PowerPill(Image* spriteImage, FrameSurface* frame, float x, float y) : Actor(spriteImage, frame) {
    setPosition(x, y, 0.0f);
    staysPut = true;
}

void PowerPill::update() {
    if (player->dead || dead) return;
    if (!centreInside(player->box)) return;
    platform::playSound(EatSound, platform::SoundMode::Async);
    dead = true;
    player->powerUp();
}
