// Every level has the same layout: 98 dots and 4 power pills at fixed places,
// the penguin back at its start.
#include <new>

#include "world/actors/dot.h"
#include "world/actors/player.h"
#include "world/actors/power_pill.h"
#include "world/level_layout_table.h"
#include "world/world.h"

namespace {

template <class Collectible>
bool layOut(World& world, ObjectCategory category, Image* sprite, const LayoutPoint& place) {
    auto* collectible = new (std::nothrow)
        Collectible(sprite, frameSurface, static_cast<float>(place.x), static_cast<float>(place.y));
    return collectible != nullptr && world.registerObject(category, collectible);
}

}  // namespace

bool World::buildLevel() {
    dots.clear();
    pills.clear();
    butterflies.clear();
    // The penguin is never marked dead and stays.
    allObjects.purgeDead();
    for (const LayoutPoint& place : DotPlaces)
        if (!layOut<Dot>(*this, ObjectCategory::Dot, dotImage.get(), place)) return false;
    for (const LayoutPoint& place : PillPlaces)
        if (!layOut<PowerPill>(*this, ObjectCategory::PowerPill, pillImage.get(), place)) return false;
    player->reset();
    return true;
}
