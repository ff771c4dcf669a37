#include "world/actors/maze_walk.h"

void wrapThroughTunnels(Entity& walker, const Step& direction) {
    const float y = walker.mapPosition.y;
    if (walker.mapPosition.x == 356.0f && direction.dx > 0.0f) walker.setPosition(0.0f, y, 0.0f);
    // The left tunnel comes out at 357, one pixel beyond where the right one wraps;
    // that is how the game has always played, keep it.
    if (walker.mapPosition.x == 0.0f && direction.dx < 0.0f) walker.setPosition(357.0f, y, 0.0f);
}

void faceDirection(Entity& walker, const DirectionSprites& sprites, const Step& direction) {
    const auto show = [&walker](Image* image) {
        // setSprite resets the box offsets first, so the 2-pixel shrink never accumulates.
        walker.setSprite(image);
        walker.inflateBox(-2);
    };
    // A later step wins: a diagonal shows the up or down sprite.
    if (direction.dx > 0.0f) show(sprites[1]);
    if (direction.dx < 0.0f) show(sprites[3]);
    if (direction.dy > 0.0f) show(sprites[2]);
    if (direction.dy < 0.0f) show(sprites[0]);
}
