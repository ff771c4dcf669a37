/*
 * Checks how an Actor turns its position and sprite into a collision box and into pixels.
 * setPosition and moveBy rebuild the box from the sprite's half size, the overlap and pick-up
 * tests compare boxes or a centre with a box, and draw places the sprite by truncated coordinates
 * unless the object is hidden, dead, in a blink gap or without a surface. Drawing is judged by
 * probing single pixels of a one-colour sprite on a wiped surface.
 */
#include <gtest/gtest.h>

#include "game_test_support.h"
#include "world/actor.h"

namespace {

// Its update does nothing, so an actor moves only when a test moves it.
struct StillActor : Actor {
    using Actor::Actor;
    void update() override {}
};

// Differs from the 0 that wipe fills with, so painted can tell a drawn pixel from an empty one.
constexpr std::uint8_t Ink = 7;

class ObjectModelTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        surface = readySurface();
        ASSERT_TRUE(surface->initialised);
    }
    bool painted(int x, int y) const { return surface->pixel(x, y) == Ink; }
    void wipe() { surface->fillRect(0, 0, FrameStride, FrameHeight, 0); }

    std::unique_ptr<FrameSurface> surface;
};

struct PlacementCase {
    int width, height;
    float x, y;
    CollisionBox box;
    int left, top;  // where draw puts the top-left corner
};

TEST_F(ObjectModelTest, BoxIsTheSpriteRectangleAndDrawingTruncatesTowardZero) {
    const PlacementCase cases[] = {
        {6, 6, 57.0f, 30.0f, {54, 27, 0, 60, 33, 0}, 54, 27},
        {17, 11, 180.5f, 127.0f, {172, 121.5f, 0, 189, 132.5f, 0}, 172, 121},
        // trunc(8 - 8.5) is 0, not -1: the sprite's last column lands on column 16.
        {17, 11, 8.0f, 127.0f, {-0.5f, 121.5f, 0, 16.5f, 132.5f, 0}, 0, 121},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.x << "," << c.y);
        auto sprite = solidSprite(c.width, c.height, Ink);
        StillActor actor(sprite.get(), surface.get());
        actor.setPosition(c.x, c.y, 0.0f);
        EXPECT_FLOAT_EQ(actor.halfSize.x, c.width * 0.5f);
        EXPECT_FLOAT_EQ(actor.box.minX, c.box.minX);
        EXPECT_FLOAT_EQ(actor.box.minY, c.box.minY);
        EXPECT_FLOAT_EQ(actor.box.maxX, c.box.maxX);
        EXPECT_FLOAT_EQ(actor.box.maxY, c.box.maxY);
        EXPECT_EQ(actor.box.minZ, 0.0f);
        EXPECT_EQ(actor.box.maxZ, 0.0f);

        wipe();
        actor.draw();
        // The sprite ends one pixel short of the box's high side: 6 wide at left 54 fills 54 to
        // 59, while maxX is 60.
        const int right = c.left + c.width - 1;
        const int bottom = c.top + c.height - 1;
        EXPECT_TRUE(painted(c.left, c.top));
        EXPECT_TRUE(painted(right, bottom));
        EXPECT_FALSE(painted(right + 1, bottom));
        EXPECT_FALSE(painted(right, bottom + 1));
        // At left 0 there is no column to the left to probe.
        if (c.left > 0) {
            EXPECT_FALSE(painted(c.left - 1, c.top));
        }
        EXPECT_FALSE(painted(c.left, c.top - 1));
    }
}

TEST_F(ObjectModelTest, SetSpriteKeepsTheOldBoxUntilTheNextMove) {
    auto small = solidSprite(6, 6, Ink);
    auto large = solidSprite(24, 24, Ink);
    StillActor actor(small.get(), surface.get());
    actor.setPosition(100.0f, 50.0f, 0.0f);
    actor.setSprite(large.get());
    EXPECT_FLOAT_EQ(actor.box.minX, 97.0f);
    EXPECT_FLOAT_EQ(actor.box.maxY, 53.0f);

    // Moving takes the new sprite's half size of 12: 101 - 12 = 89 and 101 + 12 = 113.
    actor.moveBy(1.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(actor.box.minX, 89.0f);
    EXPECT_FLOAT_EQ(actor.box.maxX, 113.0f);

    actor.setSprite(small.get());
    // Rebuilds the box from the position and the current sprite before shrinking it: 101 - 3 + 2 =
    // 100, and 101 + 3 - 2 = 102. Shrinking the old box of 89 to 113 would give 91 to 111.
    actor.inflateBox(-2);
    EXPECT_FLOAT_EQ(actor.box.minX, 100.0f);
    EXPECT_FLOAT_EQ(actor.box.maxX, 102.0f);
    EXPECT_FLOAT_EQ(actor.box.minY, 49.0f);
    EXPECT_FLOAT_EQ(actor.box.maxY, 51.0f);
    EXPECT_EQ(actor.box.minZ, 0.0f);  // z is never inflated
    EXPECT_EQ(actor.box.maxZ, 0.0f);
}

TEST_F(ObjectModelTest, PickUpMarginsAreTwoOnTheLowXSideAndOneElsewhere) {
    const CollisionBox penguin{169, 178, 0, 189, 198, 0};
    struct Case {
        float x, y;
        bool inside;
    };
    // Only the dot's centre counts: at x = 171 a dot 6 wide reaches back to 168, outside the
    // penguin's 169, and is still picked up.
    const Case cases[] = {
        {171, 188, true},     {170, 188, false},  // low x: margin 2
        {188, 188, true},     {189, 188, false},  // high x: margin 1
        {179, 179, true},     {179, 178, false},  // low y
        {179, 197, true},     {179, 198, false},  // high y
        {170.5f, 188, false}, {171, 197, true},
    };
    auto dotSprite = solidSprite(6, 6, Ink);
    for (const auto& c : cases) {
        StillActor dot(dotSprite.get(), surface.get());
        dot.setPosition(c.x, c.y, 0.0f);
        EXPECT_EQ(dot.centreInside(penguin), c.inside) << c.x << "," << c.y;
    }
}

TEST_F(ObjectModelTest, BoxesThatOnlyTouchOverlapAndAnyGapSeparates) {
    auto sprite = solidSprite(10, 10, Ink);
    StillActor a(sprite.get(), surface.get());
    StillActor b(sprite.get(), surface.get());
    a.setPosition(50.0f, 50.0f, 0.0f);  // box 45..55 on both axes
    struct Case {
        float x, y;
        bool overlap;
    };
    // At x = 60, b's box starts at 55, exactly where a's ends; at 60.5 it starts at 55.5 and
    // leaves a gap.
    const Case cases[] = {
        {60.0f, 50.0f, true},  {40.0f, 50.0f, true},  {50.0f, 60.0f, true},  {50.0f, 40.0f, true},  // edges
        {60.0f, 60.0f, true},  {40.0f, 40.0f, true},                                                // corners
        {60.5f, 50.0f, false}, {39.5f, 50.0f, false}, {50.0f, 60.5f, false}, {50.0f, 39.5f, false},
        {60.5f, 60.5f, false}, {52.0f, 48.0f, true},
    };
    for (const auto& c : cases) {
        b.setPosition(c.x, c.y, 0.0f);
        EXPECT_EQ(a.overlaps(b), c.overlap) << c.x << "," << c.y;
        // Asked both ways round, because the answer must not depend on who asks.
        EXPECT_EQ(b.overlaps(a), c.overlap) << c.x << "," << c.y;
    }
}

TEST_F(ObjectModelTest, BlinkingDrawsEveryOtherCallAndStopsAtOnce) {
    auto sprite = solidSprite(4, 4, Ink);
    StillActor actor(sprite.get(), surface.get());
    actor.setPosition(20.0f, 20.0f, 0.0f);
    actor.blinking = true;
    std::vector<bool> drawn;
    for (int call = 0; call < 4; ++call) {
        wipe();
        actor.draw();
        drawn.push_back(painted(20, 20));
    }
    EXPECT_EQ(drawn, (std::vector<bool>{false, true, false, true}));
    // After four calls the phase is back where the first, skipped call found it, so a draw here
    // comes from clearing the flag and not from the blink's turn.
    actor.blinking = false;
    wipe();
    actor.draw();
    EXPECT_TRUE(painted(20, 20));
}

TEST_F(ObjectModelTest, InvisibleOrDeadOrSurfacelessObjectsDrawNothing) {
    auto sprite = solidSprite(4, 4, Ink);
    StillActor hidden(sprite.get(), surface.get());
    hidden.setPosition(20.0f, 20.0f, 0.0f);
    hidden.visible = false;
    StillActor gone(sprite.get(), surface.get());
    gone.setPosition(40.0f, 20.0f, 0.0f);
    gone.dead = true;
    gone.blinking = true;
    gone.blinkPhase = true;  // the next call would draw
    // Passes as long as draw returns without using the null surface.
    StillActor nowhere(sprite.get(), nullptr);
    wipe();
    hidden.draw();
    gone.draw();
    nowhere.draw();
    EXPECT_FALSE(painted(20, 20));
    EXPECT_FALSE(painted(40, 20));
}

}  // namespace
