/*
 * Drives a whole World tick by tick and checks its rules for releasing butterflies, awarding
 * lives, ending levels, losing lives and ending the game. The tests steer it by writing straight
 * into the global counters, lists and objects, then tick and read the same globals back.
 * WorldTickTest spends the first tick in SetUp, so its tests start with one dot eaten and one
 * butterfly out. WorldRenderTest starts from the same point and looks at the drawn frame, finally
 * comparing compose with a plain drawing of each object in turn.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game_test_support.h"
#include "graphics/resource_ids.h"
#include "world/level_layout_table.h"

namespace {

class WorldTickTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The penguin starts on the dot at (178, 191): the first tick eats it. Take that
        // tick here, so the score only moves where a test moves it.
        ticks(1);
        ASSERT_EQ(scoreDisplay->value(), 5);
    }
    // A visible butterfly right on the penguin, ready to touch it in the next tick.
    Butterfly* butterflyOnPenguin() {
        // front() needs a butterfly that is already out; the tick in SetUp released the first.
        Butterfly* butterfly = butterfliesOut().front();
        bringOut(*butterfly, player->position.x + 2, player->position.y);
        return butterfly;
    }
};

TEST_F(WorldTickTest, ANewWorldHasTheWholeFirstLevelAndNoButterflyUntilTheFirstTick) {
    // The old world goes first, since both use the same global lists and counters; assigning alone
    // would construct the new one while the old still stood.
    world.reset();
    world = std::make_unique<World>();
    EXPECT_FALSE(world->gameOver);
    EXPECT_EQ(scoreDisplay->value(), 0);
    EXPECT_EQ(levelDisplay->value(), 1);
    EXPECT_EQ(livesDisplay->value(), 3);
    EXPECT_EQ(world->extraLifeCount.value(), 0);
    EXPECT_EQ(dots.count(), 98);
    EXPECT_EQ(pills.count(), 4);
    EXPECT_EQ(butterflies.count(), 0);
    EXPECT_EQ(allObjects.count(), 103);
    EXPECT_TRUE(world->startSoundPending);
    EXPECT_EQ(player->position.x, static_cast<float>(PlayerStart.x));
}

TEST_F(WorldTickTest, EachNewWorldTakesAFreshSeed) {
    const auto drawsOfANewWorld = [this] {
        world.reset();
        world = std::make_unique<World>();
        std::vector<std::int32_t> draws;
        for (int i = 0; i < 8; ++i) draws.push_back(nextRandom());
        return draws;
    };
    const std::vector<std::int32_t> first = drawsOfANewWorld();
    const std::vector<std::int32_t> second = drawsOfANewWorld();
    EXPECT_NE(first, second);
}

TEST_F(WorldTickTest, TheFirstTickPlaysTheStartJingleOnceAndReleasesOneButterflyPerTick) {
    // SetUp has already run the first tick, so the jingle and the first butterfly are there before
    // this test ticks.
    ASSERT_EQ(headless::sounds().size(), 1u);
    EXPECT_EQ(headless::sounds()[0].id, StartJingle);
    EXPECT_EQ(headless::sounds()[0].mode, platform::SoundMode::Async);
    EXPECT_EQ(butterflies.count(), 1);
    ticks(1);
    EXPECT_EQ(butterflies.count(), 2);
    ticks(50);
    EXPECT_EQ(butterflies.count(), 2);  // level + 1
    EXPECT_EQ(soundsWithId(StartJingle), 1u);
}

TEST_F(WorldTickTest, EachLevelLetsOutOneMoreButterfly) {
    for (const int level : {2, 5, 50}) {
        SCOPED_TRACE(level);
        // clear leaves the butterflies dead but still held by the drawing list; the purge there
        // destroys them.
        butterflies.clear();
        allObjects.purgeDead();
        levelDisplay->set(level);
        // The limit is level + 1, reached one butterfly per tick: level 5 takes six ticks, and
        // later ticks add none.
        for (int i = 1; i <= level + 1; ++i) {
            ticks(1);
            EXPECT_EQ(butterflies.count(), i);
        }
        ticks(3);
        EXPECT_EQ(butterflies.count(), level + 1);
    }
}

TEST_F(WorldTickTest, AnExtraLifeComesStrictlyAboveEachTenThousandOnePerTick) {
    struct Case {
        std::int32_t awarded, score;
        bool extra;
    };
    // The next life is due when the score exceeds (awarded + 1) * 10000: with 3 awarded, 40005
    // passes 40000; with 1 awarded, 15000 falls short of 20000.
    const Case cases[] = {
        {0, 10000, false}, {0, 10001, true},  {1, 20000, false},
        {1, 20001, true},  {1, 15000, false}, {3, 40005, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.awarded << " awarded, score " << c.score);
        world->extraLifeCount.set(c.awarded);
        livesDisplay->set(3);
        scoreDisplay->set(c.score);
        ticks(1);
        EXPECT_EQ(livesDisplay->value(), c.extra ? 4 : 3);
        EXPECT_EQ(world->extraLifeCount.value(), c.awarded + (c.extra ? 1 : 0));
    }
    // Far above: still one per tick.
    world->extraLifeCount.set(0);
    livesDisplay->set(3);
    // 35000 lies above 10000, 20000 and 30000, so three ticks bring three lives, 3 to 6, and the
    // fourth tick brings none because 40000 isn't passed.
    scoreDisplay->set(35000);
    ticks(1);
    EXPECT_EQ(livesDisplay->value(), 4);
    ticks(2);
    EXPECT_EQ(livesDisplay->value(), 6);
    ticks(1);
    EXPECT_EQ(livesDisplay->value(), 6);
}

TEST_F(WorldTickTest, PointsFromAButterflyCountTowardAnExtraLifeFromTheNextTick) {
    // Brings the second butterfly out, which fills level 1's limit of two, so a further one can
    // come only as a replacement.
    ticks(1);
    scoreDisplay->set(9950);
    player->powerUp();
    const float eatenAt = butterflyOnPenguin()->position.x;
    ticks(1);
    // 9950 + 100 = 10050 is past the mark, but the tick awards lives before it scores the
    // butterfly, so the life comes one tick later.
    EXPECT_EQ(scoreDisplay->value(), 10050);
    EXPECT_EQ(livesDisplay->value(), 3);
    // Eaten, purged and replaced by a new one in the same tick. (Not told by its
    // address: the new one may well be made where the eaten one was.)
    EXPECT_EQ(butterflies.count(), 2);
    EXPECT_NE(butterfliesOut().front()->position.x, eatenAt);
    EXPECT_EQ(butterfliesOut().front()->waitTimer, 0);
    EXPECT_EQ(soundsWithId(EatSound), 1u);
    ticks(1);
    EXPECT_EQ(livesDisplay->value(), 4);
}

TEST_F(WorldTickTest, TheLevelEndsOnlyInTheTickWhenTheLastDotAndPillAreBothGone) {
    for (const bool dotsFirst : {true, false}) {
        SCOPED_TRACE(dotsFirst ? "dots first" : "pills first");
        const std::int32_t level = levelDisplay->value();
        eatAll(dotsFirst ? dots : pills);
        ticks(1);
        EXPECT_EQ(levelDisplay->value(), level);
        EXPECT_EQ((dotsFirst ? dots : pills).count(), 0);
        // Powered up beforehand, so that the check below shows the new level taking the power
        // away.
        player->powerUp();
        eatAll(dotsFirst ? pills : dots);
        ticks(1);
        EXPECT_EQ(levelDisplay->value(), level + 1);
        // The butterfly released in that tick went again with the new layout.
        EXPECT_EQ(butterflies.count(), 0);
        EXPECT_EQ(dots.count(), 98);
        EXPECT_EQ(pills.count(), 4);
        EXPECT_EQ(allObjects.count(), 103);
        EXPECT_FALSE(player->powered);
        EXPECT_EQ(player->position.x, static_cast<float>(PlayerStart.x));
        // level is still the old number, so the new level's limit is level + 2: after level 1
        // comes level 2 with three butterflies.
        for (int i = 1; i <= level + 2; ++i) {
            ticks(1);
            EXPECT_EQ(butterflies.count(), i);
        }
        ticks(5);
        EXPECT_EQ(butterflies.count(), level + 2);
    }
}

TEST_F(WorldTickTest, ANewLevelLaysOutEveryDotAndPillAtItsPlaceAgain) {
    eatAll(dots);
    eatAll(pills);
    ticks(1);
    const auto laidOut = membersOf<Dot>(dots);
    ASSERT_EQ(laidOut.size(), DotPlaces.size());
    for (std::size_t i = 0; i < DotPlaces.size(); ++i) {
        const Dot* dot = laidOut[DotPlaces.size() - 1 - i];  // the list holds them newest first
        EXPECT_EQ(dot->position.x, static_cast<float>(DotPlaces[i].x));
        EXPECT_EQ(dot->position.y, static_cast<float>(DotPlaces[i].y));
    }
    const auto pillsLaidOut = membersOf<PowerPill>(pills);
    ASSERT_EQ(pillsLaidOut.size(), PillPlaces.size());
    EXPECT_EQ(pillsLaidOut.back()->position.x, static_cast<float>(PillPlaces[0].x));
    EXPECT_EQ(pillsLaidOut.back()->position.y, static_cast<float>(PillPlaces[0].y));
    EXPECT_EQ(scoreDisplay->value(), 5);  // score and lives are untouched by a new level
    EXPECT_EQ(livesDisplay->value(), 3);
}

TEST_F(WorldTickTest, ACaughtPenguinLosesALifeAndStartsAgainAmongTheSameDots) {
    ticks(30, "L");
    // SetUp's tick has eaten at least one dot, so the count is below 98 and a fresh layout would
    // show.
    const std::int32_t dotsLeft = dots.count();
    const std::int32_t score = scoreDisplay->value();
    butterflyOnPenguin();
    ticks(1);
    EXPECT_EQ(soundsWithId(DeathSound), 1u);
    EXPECT_FALSE(player->caught);
    EXPECT_EQ(livesDisplay->value(), 2);
    EXPECT_EQ(butterflies.count(), 0);
    EXPECT_EQ(allObjects.count(), dotsLeft + 4 + 1);
    EXPECT_EQ(dots.count(), dotsLeft);
    EXPECT_EQ(scoreDisplay->value(), score);
    EXPECT_EQ(player->position.x, static_cast<float>(PlayerStart.x));
    EXPECT_EQ(player->position.y, static_cast<float>(PlayerStart.y));
    EXPECT_FALSE(world->gameOver);
    ticks(1);
    EXPECT_EQ(butterflies.count(), 1);
}

TEST_F(WorldTickTest, CaughtWithNoSpareLifeEndsTheGameAndNothingMovesAfterwards) {
    ticks(240, "L");  // out in the corridors, butterflies roaming
    livesDisplay->set(0);
    Butterfly* catcher = butterflyOnPenguin();
    const float catcherX = catcher->position.x;
    ticks(1);
    EXPECT_TRUE(world->gameOver);
    // Nothing is reset at the end: the butterflies stay and the penguin stays caught, unlike after
    // a catch with a life to spare.
    EXPECT_TRUE(player->caught);
    EXPECT_EQ(catcher->position.x, catcherX);
    EXPECT_EQ(butterflies.count(), 2);
    // Taken once the game is over; a hundred further ticks with other input must change neither
    // this hash nor the list of sounds.
    const std::uint32_t frozen = worldStateHash(*world);
    const std::size_t soundsSoFar = headless::sounds().size();
    ticks(100, "R");
    EXPECT_EQ(worldStateHash(*world), frozen);
    EXPECT_EQ(headless::sounds().size(), soundsSoFar);
}

class WorldRenderTest : public WorldTickTest {
protected:
    void render() { world->render(nullptr); }
};

TEST_F(WorldRenderTest, TheCourseBannerNamesTheCourseJustCompleted) {
    struct Case {
        std::int32_t level;
        int banner;  // index into courseBanners, -1 for none
    };
    // The index is level - 2, held at 8: level 3 shows banner 1, and from level 10 on it is banner
    // 8.
    const Case cases[] = {{1, -1}, {2, 0}, {3, 1}, {9, 7}, {10, 8}, {11, 8}, {40, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        levelDisplay->set(c.level);
        render();
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(frameShows(*world->courseBanners[i], 58, 260), i == c.banner) << i;
    }
}

TEST_F(WorldRenderTest, CountersStandAtTheirPlacesAndTheGameOverBannerComesLast) {
    scoreDisplay->set(0);
    render();
    EXPECT_TRUE(frameShows(*world->digitImages[0], 386, 95));
    EXPECT_TRUE(frameShows(*world->digitImages[1], 386, 145));
    for (const int x : {348, 372, 396}) EXPECT_TRUE(frameShows(*world->playerSprites[1], x, 190)) << x;
    EXPECT_FALSE(frameShows(*world->gameOverBanner, 100, 63));
    world->gameOver = true;
    render();
    EXPECT_TRUE(frameShows(*world->gameOverBanner, 100, 63));
}

// Spare lives past three: the fourth penguin shows its first column at x = 420,
// the last of the picture, and the fifth and sixth (and the cap of six) lie
// wholly beyond it, so the picture is that of four whatever the count above.
TEST_F(WorldRenderTest, SpareLivesPastThreeShowOneColumnOfTheFourthAndNothingMore) {
    const auto pictureWith = [this](std::int32_t lives) {
        livesDisplay->set(lives);
        render();
        return headless::lastFrame().indices;
    };
    const Image& icon = *world->playerSprites[1];
    // Spare lives stand 24 pixels apart from x = 348, so the fourth starts at 348 + 3 * 24 = 420.
    const std::vector<std::uint8_t> three = pictureWith(3);
    const std::vector<std::uint8_t> four = pictureWith(4);
    int changed = 0;
    for (std::size_t i = 0; i < four.size(); ++i) {
        if (four[i] == three[i]) continue;
        ++changed;
        // The captured picture has FrameWidth bytes a row, without the hidden columns of the frame
        // surface, so dividing by it gives the pixel's place.
        const int x = static_cast<int>(i % FrameWidth);
        const int y = static_cast<int>(i / FrameWidth);
        EXPECT_EQ(x, 420) << "at " << x << ", " << y;
        EXPECT_TRUE(y >= 190 && y < 190 + icon.height) << "at " << x << ", " << y;
        EXPECT_EQ(four[i], icon.pixel(0, y - 190)) << "at " << x << ", " << y;
    }
    // Without a change the loop above checks nothing and would pass.
    EXPECT_GT(changed, 0) << "the fourth penguin's first column is empty in its picture";
    for (const std::int32_t lives : {5, 6, 7, 100}) EXPECT_EQ(pictureWith(lives), four) << lives;
}

TEST_F(WorldRenderTest, ButterfliesAreDrawnOverThePenguinAndPillsUnderIt) {
    Butterfly* butterfly = butterfliesOut().front();
    bringOut(*butterfly, player->position.x, player->position.y);
    render();
    EXPECT_TRUE(frameShows(*butterfly->sprite, truncateToPixel(butterfly->position.x - butterfly->halfSize.x),
                           truncateToPixel(butterfly->position.y - butterfly->halfSize.y)));
    // The penguin's top-left corner at its start, 179 - 12 = 167 and 188 - 12 = 176; the butterfly
    // on top keeps its sprite from showing whole.
    EXPECT_FALSE(frameShows(*player->sprite, 167, 176));

    PowerPill* pill = membersOf<PowerPill>(pills).front();
    // Moved without a tick, so the pill isn't eaten and both are drawn.
    player->setPosition(pill->position.x, pill->position.y, 0);
    render();
    EXPECT_TRUE(frameShows(*player->sprite, truncateToPixel(player->position.x - 12),
                           truncateToPixel(player->position.y - 12)));
}

// The frame as drawing the background and then every object by itself makes it,
// from `before` and with the blink phases in `phases` (what compose started from).
std::vector<std::uint8_t> drawnOneByOne(World& world, const std::vector<std::uint8_t>& before,
                                        const std::vector<bool>& phases) {
    // The background leaves the hidden columns untouched, so both ways of drawing have to start
    // from the same bytes there.
    std::copy(before.begin(), before.end(), frameSurface->pixels);
    frameSurface->blit(*world.background, 0, 0);
    const std::vector<Actor*> actors = membersOf<Actor>(allObjects);
    for (std::size_t i = 0; i < actors.size(); ++i) {
        // draw advances the blink phase, and compose may already have moved it on; without setting
        // it back a blinking dot would take the other turn. The phases go by place in allObjects,
        // so the list must not change in between.
        actors[i]->blinkPhase = phases[i];
        actors[i]->draw();
    }
    scoreDisplay->draw();
    levelDisplay->draw();
    livesDisplay->draw();
    return {frameSurface->pixels, frameSurface->pixels + before.size()};
}

TEST_F(WorldRenderTest, TheDotsAndPillsDrawnOnceGiveTheSamePictureAsDrawnEachFrame) {
    // Looked up anew each time, because the dot that was in front may have been purged.
    const auto firstDot = [] { return membersOf<Dot>(dots).front(); };
    struct Change {
        const char* what;
        std::function<void(World&)> apply;
    };
    // The changes build on one another in the same world, so their order matters: the purge
    // removes the dot marked dead just before. The new level sets the counter to 1 because from
    // level 2 a course banner appears, which drawnOneByOne doesn't draw.
    const Change changes[] = {
        {"as laid out", [](World&) {}},
        {"the same again", [](World&) {}},
        {"one eaten, not yet purged", [&](World&) { firstDot()->dead = true; }},
        {"then purged", [](World&) { dots.purgeDead(), allObjects.purgeDead(); }},
        {"a pill hidden", [](World&) { membersOf<PowerPill>(pills).front()->visible = false; }},
        {"a dot moved", [&](World&) { firstDot()->setPosition(60.0f, 40.0f, 0.0f); }},
        {"a dot over the right edge", [&](World&) { firstDot()->setPosition(421.0f, 100.0f, 0.0f); }},
        {"a dot blinking", [&](World&) { firstDot()->blinking = true; }},
        {"a new level", [](World& w) { w.buildLevel(), levelDisplay->set(1); }},
        {"all eaten", [](World&) { eatAll(dots), eatAll(pills); }},
    };
    frameSurface->initialise();
    const std::size_t frameBytes = static_cast<std::size_t>(frameSurface->width) * frameSurface->height;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply(*world);
        // Stale bytes in the hidden columns, which only a sprite at the edge writes.
        for (int y = 0; y < frameSurface->height; ++y) frameSurface->pixels[y * FrameStride + 422] = 7;
        const std::vector<std::uint8_t> before(frameSurface->pixels, frameSurface->pixels + frameBytes);
        std::vector<bool> phases;
        // Recorded after the change, which may replace the actors, and before compose, which can
        // move blinking ones on.
        for (Actor* actor : membersOf<Actor>(allObjects)) phases.push_back(actor->blinkPhase);
        world->compose();
        // Copied out, because drawnOneByOne draws into the same surface.
        const std::vector<std::uint8_t> composed(frameSurface->pixels, frameSurface->pixels + frameBytes);
        EXPECT_TRUE(composed == drawnOneByOne(*world, before, phases));
    }
}

}  // namespace
