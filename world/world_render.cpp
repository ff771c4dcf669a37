// The picture of the current state: background, objects in list order, counters,
// course banner, game-over banner.
#include <algorithm>

#include "world/actor.h"
#include "world/counter_display.h"
#include "world/entity.h"
#include "world/panel_layout.h"
#include "world/world.h"

void World::render(platform::PaintContext* /*paint: present draws through the window itself*/) {
    frameSurface->initialise();
    compose();
    frameSurface->present();
}

void World::compose() {
    // The background with the dots and pills, then whatever moves, in list order.
    for (GameObject* object = stillLayer.draw(*frameSurface, *background, allObjects); object != nullptr;
         object = allObjects.next())
        static_cast<Entity*>(object)->draw();
    scoreDisplay->draw();
    levelDisplay->draw();
    livesDisplay->draw();
    // Reaching level n shows the course n - 1 just completed; from level 10 on it stays the last.
    const std::int32_t level = levelDisplay->value();
    if (level >= 2)
        frameSurface->blit(*courseBanners[std::min(level, LastCourseLevel) - 2], CourseBannerPlace.x,
                           CourseBannerPlace.y);
    if (gameOver) frameSurface->blit(*gameOverBanner, GameOverPlace.x, GameOverPlace.y);
}

bool World::somethingBlinks() const {
    for (const ObjectNode* node = allObjects.first(); node != nullptr; node = node->nextNode) {
        if (static_cast<const Actor*>(node->object)->blinking) return true;
    }
    return false;
}
