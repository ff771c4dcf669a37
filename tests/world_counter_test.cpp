/*
 * Checks a counter that notices changes made to its memory from outside, and the display that
 * draws such a counter as digits or as a row of icons. The counter tests overwrite the object's
 * bytes, use it again and look at the shared flag tamperDetected, which stays set until it is
 * cleared. The display tests draw on a surface made by their fixture and read the pixels back,
 * telling digits apart by colour.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game_test_support.h"
#include "tests/fresh_start.h"
#include "world/counter_display.h"
#include "world/guarded_counter.h"

namespace {

class CounterTest : public GameTest {};

TEST_F(CounterTest, CountsByValueAndDelta) {
    GuardedCounter counter;
    EXPECT_EQ(counter.value(), 0);
    counter.set(3);
    counter.add(-1);
    EXPECT_EQ(counter.value(), 2);
    EXPECT_FALSE(tamperDetected);
}

TEST_F(CounterTest, AChangeInMemoryThatBypassesSetIsNoticedByValueAndByAdd) {
    for (const bool readFirst : {true, false}) {
        SCOPED_TRACE(readFirst ? "value" : "add");
        // Clears the flag the first round leaves set; without it the check before the counter is
        // used would fail in the second round.
        startFresh();
        GuardedCounter score;
        score.set(12345);
        // Stops the test unless the overwrite took place, since the checks below rest on the
        // changed value.
        ASSERT_EQ(overwriteInMemory(score, 12345, 99999), 1);
        EXPECT_FALSE(tamperDetected);  // nothing looks until the counter is used
        if (readFirst) {
            EXPECT_EQ(score.value(), 99999);  // the changed value is still returned
        } else {
            score.add(5);
            // 99999 + 5: add() goes on from the changed value, yet must still raise the flag.
            EXPECT_EQ(score.value(), 100004);
        }
        EXPECT_TRUE(tamperDetected);
    }
}

TEST_F(CounterTest, AfterTamperingTheNextSetAgreesAgainButTheFlagStays) {
    GuardedCounter lives;
    lives.set(3);
    ASSERT_EQ(overwriteInMemory(lives, 3, 9), 1);
    lives.add(1);
    ASSERT_TRUE(tamperDetected);
    tamperDetected = false;  // only to see that no new failure follows
    // 9 + 1 = 10. That reading it raises nothing shows that add() stored a value and guard that
    // agree again.
    EXPECT_EQ(lives.value(), 10);
    EXPECT_FALSE(tamperDetected);
}

// The copied value and guard agree with each other, so checking the pair alone would find nothing:
// the guard must also depend on which counter it belongs to.
TEST_F(CounterTest, AValueAndGuardCopiedFromAnotherCounterAreNoticed) {
    GuardedCounter best;
    GuardedCounter other;
    best.set(10);
    other.set(50000);
    std::memcpy(static_cast<void*>(&best), static_cast<const void*>(&other), sizeof best);
    // Called only for its check of the guard; the value does not matter here.
    best.value();
    EXPECT_TRUE(tamperDetected);
}

class CounterDisplayTest : public CounterTest {
protected:
    // A failed assertion here makes GoogleTest skip the test body, so no test draws on a surface
    // that is not ready.
    void SetUp() override {
        CounterTest::SetUp();
        surface = readySurface();
        ASSERT_TRUE(surface->initialised);
        for (int d = 0; d < 10; ++d) {
            // Digit d is drawn in colour 10 + d; the 4 is a size larger, as in the game.
            digitPictures[d] =
                d == 4 ? solidSprite(7, 9, 14) : solidSprite(6, 8, static_cast<std::uint8_t>(10 + d));
            // Displays take plain pointers; the pictures stay owned by digitPictures, which
            // outlives the displays local to a test.
            digitPointers[d] = digitPictures[d].get();
        }
        icon = solidSprite(24, 24, 99);
    }

    // The colours along row y from x0, one per column.
    std::vector<int> row(int y, int x0, int x1) const {
        // Both ends are included: x0 = 100 and x1 = 120 give 21 colours.
        std::vector<int> colours;
        for (int x = x0; x <= x1; ++x) colours.push_back(surface->pixel(x, y));
        return colours;
    }
    // An edge is where ink follows background or another colour: 0, 11, 11, 12 has edges at
    // columns 1 and 3. Touching pictures of one colour therefore count as a single edge.
    std::vector<int> leftEdges(int y, std::uint8_t background = 0) const {
        std::vector<int> edges;
        for (int x = 0; x < FrameStride; ++x) {
            const bool inked = surface->pixel(x, y) != background;
            const bool before = x > 0 && surface->pixel(x - 1, y) != background;
            // At x = 0 `before` is false, so the column left of the surface is never read.
            if (inked && (!before || surface->pixel(x - 1, y) != surface->pixel(x, y))) edges.push_back(x);
        }
        return edges;
    }

    std::unique_ptr<FrameSurface> surface;
    std::array<std::unique_ptr<Image>, 10> digitPictures;
    std::array<Image*, 10> digitPointers{};
    std::unique_ptr<Image> icon;
};

TEST_F(CounterDisplayTest, DigitsStandCentredOnTheAnchorWithTheStepOfTheZero) {
    struct Case {
        std::int32_t value;
        std::vector<int> starts;
    };
    // The step is the zero's width of 6 plus the spacing of 1. For -7 two places make 14 columns
    // starting at 389 - 7 = 382; the minus leaves the first empty and the 7 stands at 389.
    const Case cases[] = {
        {0, {386}},                    // 389 - 7 / 2
        {1205, {375, 382, 389, 396}},  // 389 - 28 / 2
        {50, {382, 389}},
        {-7, {389}},  // no picture for the minus sign: its place stays empty
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Clears the digits of the case before, which leftEdges() would otherwise count as well.
        surface->fillRect(0, 0, FrameStride, FrameHeight, 0);
        CounterDisplay score(digitPointers, surface.get());
        score.spacing = 1;
        score.alignment = CounterDisplay::Centre;
        score.setPosition(389, 95);
        score.set(c.value);
        score.draw();
        EXPECT_EQ(leftEdges(95), c.starts);
        EXPECT_EQ(surface->pixel(c.starts[0], 94), 0);  // anchorY is the top edge
    }
}

// The 4 is 7 wide, exactly one step, so it touches the next 3 without overlapping it.
TEST_F(CounterDisplayTest, TheWiderFourFillsTheGapWithoutCoveringItsNeighbour) {
    CounterDisplay score(digitPointers, surface.get());
    score.spacing = 1;
    score.alignment = CounterDisplay::Left;
    score.setPosition(100, 50);
    score.set(343);
    score.draw();
    // 3 at 100..105, gap at 106, 4 at 107..113, 3 at 114..119.
    const std::vector<int> expected = {13, 13, 13, 13, 13, 13, 0,  14, 14, 14, 14,
                                       14, 14, 14, 13, 13, 13, 13, 13, 13, 0};
    EXPECT_EQ(row(50, 100, 120), expected);
    EXPECT_EQ(surface->pixel(113, 58), 14);  // one row lower than the others
    EXPECT_EQ(surface->pixel(105, 58), 0);
}

TEST_F(CounterDisplayTest, LivesAreARowOfIconsCappedAndClippedAtTheFrameEdge) {
    struct Case {
        std::int32_t lives;
        std::vector<int> starts;
    };
    // With no spacing the step is the icon's 24 columns. Nine lives look like four because a fifth
    // icon would start at 444, past the frame's edge.
    const Case cases[] = {
        {0, {}},
        {3, {348, 372, 396}},
        {4, {348, 372, 396, 420}},  // the fourth shows one column, the rest lies beyond the frame
        {9, {348, 372, 396, 420}},
        {-2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lives);
        surface->fillRect(0, 0, FrameStride, FrameHeight, 0);
        CounterDisplay lives(icon.get(), 6, surface.get());
        EXPECT_EQ(lives.spacing, 3);
        lives.spacing = 0;
        lives.setPosition(348, 190);
        lives.set(c.lives);
        lives.draw();
        // Icons that touch show as one run; count the columns instead.
        std::vector<int> starts;
        // Looks only at the column where each icon would begin.
        for (int x = 348; x < FrameWidth; x += 24)
            if (surface->pixel(x, 190) == 99) starts.push_back(x);
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(surface->pixel(347, 190), 0);
    }
}

TEST_F(CounterDisplayTest, RightAndCentreAlignmentsOfIcons) {
    CounterDisplay lives(icon.get(), 6, surface.get());  // spacing 3: step 27
    lives.set(2);
    lives.setPosition(200, 10);
    lives.alignment = CounterDisplay::Right;
    lives.draw();
    // Two steps of 27 make 54, so the row starts at 200 - 54 = 146. The gap after the last icon
    // counts too: it ends at 196, three columns short of the anchor.
    EXPECT_EQ(leftEdges(10), (std::vector<int>{146, 173}));
    surface->fillRect(0, 0, FrameStride, FrameHeight, 0);
    lives.alignment = CounterDisplay::Centre;
    lives.draw();
    // Half of 54 is 27, so the row starts at 200 - 27 = 173.
    EXPECT_EQ(leftEdges(10), (std::vector<int>{173, 200}));
    surface->fillRect(0, 0, FrameStride, FrameHeight, 0);
    lives.alignment = 7;  // unknown: as Left
    lives.draw();
    EXPECT_EQ(leftEdges(10), (std::vector<int>{200, 227}));
}

TEST_F(CounterDisplayTest, ADisplayWithoutSurfaceDrawsNothingButCountsAndDrawingChecksTheGuard) {
    bestScore.set(700);
    bestScore.add(50);
    EXPECT_EQ(bestScore.value(), 750);
    // Passes simply by returning: with no surface there are no pixels to check.
    bestScore.draw();

    CounterDisplay score(digitPointers, surface.get());
    score.set(5);
    ASSERT_EQ(overwriteInMemory(score, 5, 6), 1);
    // The test never calls value() on this display, so the flag can only come from draw() checking
    // the guard itself.
    score.draw();
    EXPECT_TRUE(tamperDetected);
    // No position was set, so the digit is looked for at the corner; 16 is the colour of the 6.
    EXPECT_EQ(surface->pixel(0, 0), 16);  // the changed value is what is shown
}

}  // namespace
