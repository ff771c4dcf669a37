// Shared by the game's tests: a clean headless backend and object lists for every
// test, keys by letters, and a hash of everything a World's rules decide.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "picture_test_support.h"
#include "platform/headless/headless.h"
#include "protocol/fnv1a.h"
#include "tests/held_keys.h"
#include "world/actors/butterfly.h"
#include "world/actors/dot.h"
#include "world/actors/player.h"
#include "world/actors/power_pill.h"
#include "world/counter_display.h"
#include "world/guarded_counter.h"
#include "world/level_layout_table.h"
#include "world/object_list.h"
#include "world/random_generator.h"
#include "world/world.h"

// Every test starts on a fresh program (tests/fresh_start.cpp).
class GameTest : public ::testing::Test {};

// What a memory editor does: find the value's bytes inside the counter and overwrite them.
inline int overwriteInMemory(GuardedCounter& counter, std::int32_t from, std::int32_t to) {
    auto* bytes = reinterpret_cast<unsigned char*>(&counter);
    int found = 0;
    for (std::size_t at = 0; at + sizeof from <= sizeof(GuardedCounter); at += sizeof from) {
        if (std::memcmp(bytes + at, &from, sizeof from) != 0) continue;
        std::memcpy(bytes + at, &to, sizeof to);
        ++found;
    }
    return found;
}

// A frame surface ready for drawing, on a palette of its own, so that drawing tests
// do not depend on the generated art. Every pixel starts at 0.
inline std::unique_ptr<FrameSurface> readySurface() {
    headless::addResource(platform::ResourceType::Bitmap, platform::ResourceName::number(PaletteBitmapId),
                          bitmap(1, 1, 8, 236, false, [](int, int) { return std::uint8_t{0}; }));
    auto surface = std::make_unique<FrameSurface>(FrameStride, FrameHeight);
    surface->initialise();
    return surface;
}

// A sprite of one colour.
inline std::unique_ptr<Image> solidSprite(int width, int height, std::uint8_t colour) {
    auto sprite = std::make_unique<Image>(width, height);
    sprite->fillRect(0, 0, width, height, colour);
    return sprite;
}

template <class T>
std::vector<T*> membersOf(ObjectList& list) {
    std::vector<T*> members;
    list.rewind();
    while (GameObject* object = list.next()) members.push_back(static_cast<T*>(object));
    return members;
}

inline std::size_t soundsWithId(int id) {
    std::size_t count = 0;
    for (const auto& sound : headless::sounds()) count += sound.id == id ? 1 : 0;
    return count;
}

// Takes a butterfly out of its wait so that it is seen and can touch the penguin.
inline void bringOut(Butterfly& butterfly, float x, float y) {
    butterfly.waitTimer = Butterfly::WaitTicks;
    butterfly.visible = true;
    butterfly.setPosition(x, y, 0.0f);
}

// FNV-1a over the rule state of the World: counters, flags, and every object in
// drawing order with its position, box, timers and directions.
class StateHash {
public:
    template <class T>
    void add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        fnv1a_.add(bytes, sizeof(T));
    }
    std::uint32_t hash() const { return fnv1a_.hash(); }

private:
    Fnv1a fnv1a_;
};

inline std::uint32_t worldStateHash(const World& world) {
    StateHash h;
    h.add(world.gameOver);
    h.add(scoreDisplay->value());
    h.add(levelDisplay->value());
    h.add(livesDisplay->value());
    h.add(world.extraLifeCount.value());
    for (ObjectList* list : {&allObjects, &butterflies, &dots, &pills}) h.add(list->count());
    h.add(player->powered);
    h.add(player->powerTicks);
    h.add(player->direction);
    h.add(player->wish);
    for (Actor* actor : membersOf<Actor>(allObjects)) {
        h.add(actor->position);
        h.add(actor->box);
        h.add(actor->dead);
        h.add(actor->visible);
        h.add(actor->blinking);
        h.add(actor->caught);
    }
    for (Butterfly* butterfly : membersOf<Butterfly>(butterflies)) {
        h.add(butterfly->waitTimer);
        h.add(butterfly->turnTimer);
        h.add(butterfly->direction);
        h.add(butterfly->wander);
    }
    return h.hash();
}

// True when every opaque pixel of `picture` shows in the last presented frame with
// its top-left corner at (x, y).
inline bool frameShows(const Image& picture, int x, int y) {
    if (headless::presentCount() == 0) return false;
    const auto& frame = headless::lastFrame();
    int opaque = 0;
    for (int r = 0; r < picture.height; ++r) {
        for (int c = 0; c < picture.width; ++c) {
            const std::uint8_t v = picture.pixel(c, r);
            if (v == TransparentIndex || x + c < 0 || y + r < 0 || x + c >= frame.width ||
                y + r >= frame.height)
                continue;
            ++opaque;
            if (frame.indices[static_cast<std::size_t>(y + r) * frame.width + x + c] != v) return false;
        }
    }
    return opaque > 0;
}

// A World of the real game, with its art, seeded for repeatable butterflies.
class WorldTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        world = std::make_unique<World>();
        ASSERT_TRUE(world->assembled);
        seedRandom(20260101);
    }
    void TearDown() override {
        world.reset();
        GameTest::TearDown();
    }
    void ticks(int n, const std::string& keys = "") {
        holdKeys(keys);
        for (int i = 0; i < n; ++i) world->tick();
    }
    // As if the penguin had eaten them: the next tick's purge takes them away.
    static void eatAll(ObjectList& list) {
        for (Actor* actor : membersOf<Actor>(list)) actor->dead = true;
    }
    std::vector<Butterfly*> butterfliesOut() { return membersOf<Butterfly>(butterflies); }

    std::unique_ptr<World> world;
};
