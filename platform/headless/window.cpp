// The game window without a screen: messages are queued by the test script and
// dispatched to the window procedure as the main loop takes them.
#include "platform/headless/headless_state.h"
#include "platform/picture_scale.h"

using headless::detail::State;
using headless::detail::state;

namespace {

using platform::MenuBarHeight;

void dispatch(const platform::WindowEvent& event) {
    if (state().windowExists && state().windowDescription.procedure)
        state().windowDescription.procedure(event);
}

void post(const platform::WindowEvent& event) {
    state().messages.push_back({false, 0, event});
}

// Runs the scripted actions whose frame has come.
void runDueActions() {
    auto& scheduled = state().scheduled;
    for (std::size_t i = 0; i < scheduled.size();) {
        if (scheduled[i].frame <= headless::presentCount()) {
            auto action = std::move(scheduled[i].action);
            scheduled.erase(scheduled.begin() + static_cast<std::ptrdiff_t>(i));
            action();
        } else {
            ++i;
        }
    }
}

void comeBackIntoSightWhenDue() {
    State& now = state();
    if (!now.outOfSight || static_cast<std::int32_t>(headless::clock() - now.backInSightAt) < 0) return;
    now.outOfSight = false;
    post({platform::WindowEvent::Kind::Paint, 0});
}

}  // namespace

struct platform::PaintContext {};

namespace {
platform::PaintContext thePaint;
}  // namespace

namespace platform {

void enableMenuCommand(int command, bool enabled) {
    if (enabled) {
        state().greyedCommands.erase(command);
    } else {
        state().greyedCommands.insert(command);
    }
}

bool createGameWindow(const WindowDescription& description) {
    if (description.scale < 0 || description.scale > MaxScale) return false;
    state().windowDescription = description;
    const int windowHeight = description.clientHeight + MenuBarHeight;
    state().windowScale =
        description.scale != 0
            ? scaleThatFits(description.scale, state().screenWidth, state().screenHeight,
                            description.clientWidth, windowHeight)
            : openingScale(state().screenWidth, state().screenHeight, description.clientWidth, windowHeight);
    state().windowExists = true;
    dispatch({WindowEvent::Kind::Create, 0});
    return true;
}

void defaultWindowProcedure(const WindowEvent& event) {
    if (event.kind != WindowEvent::Kind::CloseRequest || !state().windowExists) return;
    dispatch({WindowEvent::Kind::Destroy, 0});
    state().windowExists = false;
}

bool messageWaiting() {
    comeBackIntoSightWhenDue();
    runDueActions();
    return !state().messages.empty();
}

bool windowOutOfSight() {
    comeBackIntoSightWhenDue();
    return state().windowExists && state().outOfSight;
}

int takeMessage(int& exitCode) {
    // A window out of sight is what the program waits for: it comes back when its time is up.
    if (state().messages.empty() && windowOutOfSight()) {
        headless::detail::advance(state().backInSightAt - headless::clock());
        comeBackIntoSightWhenDue();
    }
    // Nothing else can arrive while the program waits here, so an empty queue is an error, not a hang.
    if (state().messages.empty()) return -1;
    const auto message = state().messages.front();
    state().messages.pop_front();
    if (message.quit) {
        exitCode = message.exitCode;
        return 0;
    }
    dispatch(message.event);
    return 1;
}

// Everything here comes by the script's clock, so there is nothing to sleep for.
void waitForEvent() {
    ++state().eventWaits;
}

void postQuit(int exitCode) {
    state().messages.push_back({true, exitCode, {}});
}

void repaintWindow() {
    dispatch({WindowEvent::Kind::Paint, 0});
}

PaintContext* beginPaint() {
    return &thePaint;
}

void endPaint(PaintContext*) {}

}  // namespace platform

namespace headless {

bool menuCommandEnabled(int commandId) {
    return detail::state().greyedCommands.count(commandId) == 0;
}

const platform::WindowDescription& windowDescription() {
    return detail::state().windowDescription;
}
void postCommand(int commandId) {
    post({platform::WindowEvent::Kind::Command, commandId});
}
void postCloseRequest() {
    post({platform::WindowEvent::Kind::CloseRequest, 0});
}
void postPaletteRequest() {
    post({platform::WindowEvent::Kind::QueryNewPalette, 0});
}
void putOutOfSight(std::uint32_t ms) {
    detail::state().outOfSight = true;
    detail::state().backInSightAt = clock() + ms;
}

void setScreenSize(int width, int height) {
    detail::state().screenWidth = width;
    detail::state().screenHeight = height;
}
int windowScale() {
    return detail::state().windowScale;
}

void atFrame(std::size_t frame, std::function<void()> action) {
    detail::state().scheduled.push_back({frame, std::move(action)});
}

int eventWaits() {
    return state().eventWaits;
}

}  // namespace headless
