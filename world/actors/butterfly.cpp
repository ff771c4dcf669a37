#include "world/actors/butterfly.h"

#include <array>

#include "graphics/resource_ids.h"
#include "platform/platform.h"
#include "world/actors/player.h"
#include "world/counter_display.h"
#include "world/maze.h"
#include "world/random_generator.h"
#include "world/world.h"

namespace {

// The wander directions by the drawn quarter: up, right, down, left.
constexpr std::array<Step, 4> WanderSteps = {{{0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}}};
constexpr std::int32_t WanderQuarter = 8191;

}  // namespace

Butterfly::Butterfly(const DirectionSprites& directionSprites, FrameSurface* frame)
    : Actor(directionSprites[1], frame), sprites(directionSprites) {
    reset();
}

void Butterfly::reset() {
    setPosition(180.0f, 127.0f, 0.0f);
    direction = {1.0f, 0.0f};
    wander = {1.0f, 0.0f};
    setSprite(sprites[1]);
    visible = false;
    waitTimer = 0;
    turnTimer = 0;
}

bool Butterfly::isFree(float x, float y) const {
    return maze->isOnPath(x, y);
}

void Butterfly::update() {
    if (player->caught || dead) return;
    blinking = player->powered;
    if (visible && overlaps(*player)) {
        touchPenguin();
        return;
    }
    if (waitTimer < WaitTicks) {
        ++waitTimer;
        return;
    }
    if (turnTimer < TurnTicks) {
        ++turnTimer;
    } else {
        turnTimer = 0;
        visible = true;
        chooseWander();
    }
    if (steer()) moveBy(direction.dx, direction.dy, 0.0f);
    // Kept on purpose: a butterfly left half a pixel off by its slow steps never stands
    // on a tunnel mouth exactly, so it turns back there instead of wrapping.
    wrapThroughTunnels(*this, direction);
    faceDirection(*this, sprites, direction);
}

void Butterfly::touchPenguin() {
    if (player->powered) {
        dead = true;
        scoreDisplay->add(Points);
        platform::playSound(EatSound, platform::SoundMode::Async);
        return;
    }
    player->caught = true;
    // The whole game waits for the death sound; the ticks it held up are not run afterwards.
    platform::playSound(DeathSound, platform::SoundMode::ToEnd);
    if (clock != nullptr) clock->resyncClock();
}

bool Butterfly::steer() {
    const Vector3 b = mapPosition;
    const Vector3 p = player->mapPosition;
    const bool powered = player->powered;
    const float speed = powered ? 0.5f : 1.0f;
    const bool sameColumn = truncateToPixel(b.x) == truncateToPixel(p.x);
    const bool sameRow = truncateToPixel(b.y) == truncateToPixel(p.y);

    // Lined up with the penguin: toward it, or away from it while it is powered. Only the
    // point one step ahead is tested, so a wall in between does not stop the chase.
    struct LineUp {
        bool holds;
        Step toward;
    };
    const std::array<LineUp, 4> lineUps = {{
        {sameColumn && b.y < p.y, {0.0f, 1.0f}},
        {sameColumn && b.y > p.y, {0.0f, -1.0f}},
        {sameRow && b.x < p.x, {1.0f, 0.0f}},
        {sameRow && b.x > p.x, {-1.0f, 0.0f}},
    }};
    for (const LineUp& lineUp : lineUps) {
        if (!lineUp.holds) continue;
        const Step unit = powered ? Step{-lineUp.toward.dx, -lineUp.toward.dy} : lineUp.toward;
        if (isFree(b.x + unit.dx, b.y + unit.dy)) {
            direction = {unit.dx * speed, unit.dy * speed};
            return true;
        }
    }
    if (isFree(b.x + wander.dx, b.y + wander.dy)) {
        direction = {wander.dx * speed, wander.dy * speed};
        return true;
    }
    // Kept on purpose: the course goes on with its step as it is, so a half-speed step
    // outlasts the penguin's power until the butterfly next turns.
    if (isFree(b.x + direction.dx, b.y + direction.dy)) return true;
    chooseWander();
    return false;
}

void Butterfly::chooseWander() {
    const std::int32_t quarter = nextRandom() / WanderQuarter;
    // The last four values of the generator fall outside the four quarters and change nothing.
    if (quarter >= static_cast<std::int32_t>(WanderSteps.size())) return;
    const Step choice = WanderSteps[quarter];
    // No reversal of a full-speed course while the way ahead is open. A half-speed step
    // of 0.5 never equals 1.0, so a butterfly slowed by a powered penguin never refuses.
    const bool reverses = (choice.dx != 0.0f && direction.dx == -choice.dx) ||
                          (choice.dy != 0.0f && direction.dy == -choice.dy);
    const Vector3 b = mapPosition;
    if (reverses && isFree(b.x - choice.dx, b.y - choice.dy)) return;
    wander = choice;
}
