#include <gtest/gtest.h>

#include <vector>

#include "app/frame_clock.h"
#include "platform/headless/headless.h"

namespace {

class FrameClockTest : public ::testing::Test {
protected:
    // One frame as the controller runs it: wait, note whether it is drawn, end it.
    bool runFrame(std::uint32_t workMs = 0) {
        clock.waitForFrame();
        wokeAt = headless::clock();
        headless::setClock(headless::clock() + workMs);
        const bool drawn = clock.frameOnTime();
        clock.endFrame();
        return drawn;
    }

    FrameClock clock;
    std::uint32_t wokeAt = 0;  // when the last wait ended
};

TEST_F(FrameClockTest, AFastLoopIsHeldToOneFramePer40MsAndEveryFrameButTheFirstIsDrawn) {
    headless::setClock(1000);
    clock.restartClock();
    std::vector<std::uint32_t> starts;
    for (int frame = 0; frame < 10; ++frame) {
        const bool drawn = runFrame();
        starts.push_back(clock.frameStart);
        EXPECT_EQ(drawn, frame != 0) << frame;
        // The frame began at its due time, not before (the wait ends on the poll that reaches it).
        EXPECT_GE(headless::clock() - clock.clockBase, static_cast<std::uint32_t>(frame) * 40) << frame;
        EXPECT_LE(headless::clock() - clock.clockBase, static_cast<std::uint32_t>(frame) * 40 + 3) << frame;
    }
}

TEST_F(FrameClockTest, RestartedForTheFirstPictureItDrawsFrameOneAtOnceThenKeepsTheSlots) {
    headless::setClock(1000);
    clock.restartForFirstPicture();
    EXPECT_FALSE(runFrame());
    EXPECT_LE(wokeAt, 1002u);  // frame 0 at once, with the clock reads that cost
    EXPECT_TRUE(runFrame());
    const std::uint32_t firstPicture = wokeAt;
    EXPECT_GE(firstPicture, 1000 + FrameClock::FirstPictureDelay);
    EXPECT_LE(firstPicture, 1000 + FrameClock::FirstPictureDelay + 1);
    for (int frame = 2; frame < 5; ++frame) {
        EXPECT_TRUE(runFrame());
        EXPECT_EQ(wokeAt - firstPicture, (frame - 1) * 40u) << frame;
    }
}

TEST_F(FrameClockTest, ALoop200MsBehindRunsFiveFramesUndrawnThenDrawsAgain) {
    clock.restartClock();
    runFrame();
    headless::setClock(headless::clock() + 40 + 200);
    std::vector<bool> drawn;
    for (int i = 0; i < 8; ++i) drawn.push_back(runFrame());
    EXPECT_EQ(drawn, (std::vector<bool>{false, false, false, false, false, false, true, true}));
}

TEST_F(FrameClockTest, ResyncDropsTheTicksOwedAfterTheDeathSound) {
    clock.restartClock();
    for (int i = 0; i < 5; ++i) runFrame();
    clock.waitForFrame();
    headless::setClock(headless::clock() + 1360);  // the sound holds the thread
    clock.resyncClock();
    clock.endFrame();
    // The frame due next is the one the wall clock has reached: it is drawn,
    // with no run of undrawn catch-up frames before it.
    EXPECT_EQ(clock.frameCount, (headless::clock() - clock.clockBase) / 40 + 1);
    EXPECT_TRUE(runFrame());
}

TEST_F(FrameClockTest, ResumeAndResyncArithmetic) {
    headless::setReadStep(0);
    clock.frameCount = 10;
    headless::setClock(700);
    clock.resumeClock();
    EXPECT_EQ(clock.clockBase, 300u);
    EXPECT_EQ(clock.frameCount, 10u);

    clock.clockBase = 100;
    for (const auto& [now, expected] : {std::pair{500u, 10u}, {539u, 10u}, {540u, 11u}}) {
        headless::setClock(now);
        clock.resyncClock();
        EXPECT_EQ(clock.frameCount, expected) << now;
    }
}

TEST_F(FrameClockTest, ADialogOpenForAMinuteCostsNoFramesAndNoGameTime) {
    clock.restartClock();
    for (int i = 0; i < 3; ++i) runFrame();
    headless::setClock(headless::clock() + 60000);
    clock.resumeClock();
    // The game goes on with frame 3, due at once, as if the minute had not passed.
    EXPECT_EQ(clock.frameCount, 3u);
    EXPECT_LE(clock.gameClockTime(), 3u * 40 + 1);
    EXPECT_FALSE(runFrame());
    EXPECT_TRUE(runFrame());
    EXPECT_TRUE(runFrame());
    EXPECT_LE(clock.gameClockTime(), 5u * 40 + 3);
}

TEST_F(FrameClockTest, APauseBetweenFramesIsLeftOutAndTheNextFrameIsDrawn) {
    clock.restartClock();
    for (int i = 0; i < 3; ++i) runFrame();
    const std::uint32_t gameTime = clock.gameClockTime();
    headless::setClock(headless::clock() + 5000);
    clock.discountPause(5000);
    EXPECT_EQ(clock.gameClockTime(), gameTime + 1);  // the read itself moves the clock
    EXPECT_TRUE(runFrame());
    EXPECT_TRUE(runFrame());
    EXPECT_EQ(clock.frameCount, 5u);
    EXPECT_LE(clock.gameClockTime(), 5u * 40 + 3);
}

TEST_F(FrameClockTest, TheCadenceCarriesOnAcrossTheClockWrap) {
    headless::setClock(0xFFFFFFFFu - 100);
    clock.restartClock();
    std::uint32_t drawn = 0;
    std::uint32_t previousWake = 0;
    for (int frame = 0; frame < 10; ++frame) {
        drawn += runFrame();
        if (frame > 0) {
            const std::uint32_t gap = wokeAt - previousWake;
            EXPECT_GE(gap, 39u) << frame;
            EXPECT_LE(gap, 41u) << frame;
        }
        previousWake = wokeAt;
    }
    EXPECT_EQ(drawn, 9u);
    EXPECT_LT(headless::clock(), 1000u);  // the clock has wrapped
}

TEST_F(FrameClockTest, TheWaitSleepsMostOfTheSlotAndPollsOnlyTheLastMilliseconds) {
    clock.restartClock();
    runFrame();
    const std::size_t readsBefore = headless::clockReads();
    runFrame();
    // Polling alone would read the clock about 40 times for one 40 ms slot.
    EXPECT_LE(headless::clockReads() - readsBefore, 6u);
    EXPECT_GE(headless::clock() - clock.clockBase, 40u);
}

}  // namespace
