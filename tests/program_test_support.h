// Runs the whole program on the headless backend with a script of steps, each
// a number of drawn frames after the one before.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/game_controller.h"
#include "app/info_dialog.h"
#include "app/program.h"
#include "platform/headless/headless.h"
#include "world/counter_display.h"
#include "world/object_list.h"
#include "world/world.h"

class ProgramScript {
public:
    // `action` runs `frames` drawn frames after the step before (or after the start).
    ProgramScript& then(std::size_t frames, std::function<void()> action) {
        steps_->push_back({frames, std::move(action)});
        return *this;
    }

    // Schedules the steps; the last one should end the program.
    void schedule() const { scheduleFrom(steps_, 0); }

private:
    struct Step {
        std::size_t frames;
        std::function<void()> action;
    };
    using Steps = std::shared_ptr<std::vector<Step>>;

    static void scheduleFrom(const Steps& steps, std::size_t index) {
        if (index >= steps->size()) return;
        headless::atFrame(headless::presentCount() + (*steps)[index].frames, [steps, index] {
            (*steps)[index].action();
            scheduleFrom(steps, index + 1);
        });
    }

    Steps steps_ = std::make_shared<std::vector<Step>>();
};

// Every test starts on a fresh program (tests/fresh_start.cpp).
class ProgramTest : public ::testing::Test {
protected:
    // Runs the program with the script, and a close request far behind it, so a
    // script that goes wrong cannot keep the program running.
    int run(const ProgramScript& script) {
        script.schedule();
        headless::atFrame(SafetyFrames, [] { headless::postCloseRequest(); });
        return runProgram();
    }

    static std::size_t dialogsOf(int templateId) {
        std::size_t count = 0;
        for (const auto& dialog : headless::dialogs()) count += dialog.templateId == templateId ? 1 : 0;
        return count;
    }

    // The game as the player sees it, in the middle of a script step.
    static void startGame() { headless::pressKey(platform::Key::F1); }
    static void endGameWithScore(int score) {
        scoreDisplay->set(score);
        gameController->world->gameOver = true;
    }

    static constexpr std::size_t SafetyFrames = 20000;
};
