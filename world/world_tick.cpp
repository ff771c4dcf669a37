// One 20 ms step of the game: the order in which the objects act and the rules
// that belong to no single object.
#include <cstdint>
#include <new>

#include "graphics/resource_ids.h"
#include "world/actors/butterfly.h"
#include "world/actors/player.h"
#include "world/counter_display.h"
#include "world/random_generator.h"
#include "world/world.h"

namespace {

void updateAll(ObjectList& list) {
    list.rewind();
    while (GameObject* object = list.next()) static_cast<Actor*>(object)->update();
}

}  // namespace

void World::tick() {
    if (gameOver) return;
    if (startSoundPending) {
        platform::playSound(StartJingle, platform::SoundMode::Async);
        startSoundPending = false;
    }
    keyboard.poll();
    player->update();
    updateAll(dots);
    updateAll(pills);
    awardExtraLife();
    updateAll(butterflies);
    allObjects.purgeDead();
    butterflies.purgeDead();
    dots.purgeDead();
    pills.purgeDead();
    releaseButterfly();
    if (dots.count() == 0 && pills.count() == 0) {
        levelDisplay->add(1);
        // Out of memory for the new layout: the game ends here, with the score it reached.
        if (!buildLevel()) {
            endGame();
            return;
        }
    }
    if (player->caught) loseLife();
}

void World::awardExtraLife() {
    // Strictly above each 10000: a score of exactly 10000 earns nothing yet.
    const std::int64_t due = (static_cast<std::int64_t>(extraLifeCount.value()) + 1) * PointsPerExtraLife;
    if (due >= scoreDisplay->value()) return;
    extraLifeCount.add(1);
    livesDisplay->add(1);
}

void World::releaseButterfly() {
    if (butterflies.count() >= static_cast<std::int64_t>(levelDisplay->value()) + 1) return;
    // Out of memory: no butterfly this tick; the next tick tries again.
    auto* butterfly = new (std::nothrow) Butterfly({butterflySprites[0].get(), butterflySprites[1].get(),
                                                    butterflySprites[2].get(), butterflySprites[3].get()},
                                                   frameSurface);
    if (butterfly == nullptr) return;
    butterfly->maze = &maze;
    butterfly->clock = clock;
    registerObject(ObjectCategory::Butterfly, butterfly);
}

void World::loseLife() {
    if (livesDisplay->value() <= 0) {
        // The caught penguin and every butterfly keep their places under the game-over banner.
        endGame();
        return;
    }
    player->caught = false;
    livesDisplay->add(-1);
    butterflies.markAllDead();
    butterflies.purgeDead();
    allObjects.purgeDead();
    player->reset();
}

void World::endGame() {
    gameOver = true;
    frameSurface->initialise();
    if (frameSurface->pixels == nullptr) return;  // no frame to compose: the checksum stays unknown
    compose();
    replay.endChecksum = pictureChecksum(frameSurface->pixels, frameSurface->width, FrameWidth, FrameHeight);
}

void World::useSeed(std::uint32_t seed) {
    seedRandom(seed);
    replay.seed = seed;
}

// The butterflies are the generator's only user. The first of them comes out in
// the game's first tick and waits 200 of its updates in the middle; its first
// draw comes at the earliest in the update after that, the game's 202nd tick,
// four seconds in. Until then the seed has decided nothing, and a dealt one seeds
// the game already running exactly as if it had been there from the start; from
// the first draw on, the game keeps its own seed, and a late one changes nothing.
bool World::seedStillOpen() const {
    return !randomDrawnSinceSeed();
}

bool World::takeDealtSeed(std::uint32_t seed, std::string_view ticket) {
    if (!seedStillOpen()) return false;
    useSeed(seed);
    replay.ticket = ticket;
    return true;
}
