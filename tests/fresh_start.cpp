// Every test starts on a fresh program, whatever ran before it and in whatever
// order: the headless backend and the game's process-wide state as a new
// process finds them. Nothing is left over for the end of the process either.
#include "tests/fresh_start.h"

#include <gtest/gtest.h>

#include "app/game_state.h"
#include "platform/headless/headless.h"

void startFresh() {
    headless::reset();
    resetGameState();
}

namespace {

class FreshStart final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { startFresh(); }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { startFresh(); }
};

// The listeners are the test program's own; gtest deletes this one at its end.
const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStart);
    return true;
}();

}  // namespace
