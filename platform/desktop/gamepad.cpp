#include "platform/desktop/gamepad.h"

#include <map>
#include <string>

#include "platform/desktop/sdl_library.h"

namespace {

// The functions of SDL's game controllers that the pads use, found once SDL is loaded.
struct PadCalls {
    decltype(&SDL_GameControllerUpdate) update = nullptr;
    decltype(&SDL_GameControllerEventState) controllerEventState = nullptr;
    decltype(&SDL_JoystickEventState) joystickEventState = nullptr;
    decltype(&SDL_NumJoysticks) numJoysticks = nullptr;
    decltype(&SDL_IsGameController) isGameController = nullptr;
    decltype(&SDL_JoystickGetDeviceInstanceID) deviceInstanceId = nullptr;
    decltype(&SDL_GameControllerOpen) open = nullptr;
    decltype(&SDL_GameControllerClose) close = nullptr;
    decltype(&SDL_GameControllerGetAttached) attached = nullptr;
    decltype(&SDL_GameControllerGetButton) button = nullptr;
    decltype(&SDL_GameControllerGetAxis) axis = nullptr;
};

PadCalls calls;
bool started = false;
std::map<SDL_JoystickID, SDL_GameController*> pads;  // by SDL's instance id

// A stick pushed past a third of its way counts as the arrow it points to.
constexpr Sint16 StickThreshold = 32767 / 3;

bool bindCalls() {
    using desktop::sdl::bind;
    return bind(calls.update, "SDL_GameControllerUpdate") &&
           bind(calls.controllerEventState, "SDL_GameControllerEventState") &&
           bind(calls.joystickEventState, "SDL_JoystickEventState") &&
           bind(calls.numJoysticks, "SDL_NumJoysticks") &&
           bind(calls.isGameController, "SDL_IsGameController") &&
           bind(calls.deviceInstanceId, "SDL_JoystickGetDeviceInstanceID") &&
           bind(calls.open, "SDL_GameControllerOpen") && bind(calls.close, "SDL_GameControllerClose") &&
           bind(calls.attached, "SDL_GameControllerGetAttached") &&
           bind(calls.button, "SDL_GameControllerGetButton") && bind(calls.axis, "SDL_GameControllerGetAxis");
}

// Takes the pads plugged in since the last look and lets go of those pulled out.
void followPlugging() {
    for (auto pad = pads.begin(); pad != pads.end();) {
        if (calls.attached(pad->second) == SDL_TRUE) {
            ++pad;
            continue;
        }
        calls.close(pad->second);
        pad = pads.erase(pad);
    }
    const int count = calls.numJoysticks();
    for (int index = 0; index < count; ++index) {
        if (calls.isGameController(index) != SDL_TRUE) continue;
        const SDL_JoystickID id = calls.deviceInstanceId(index);
        if (id < 0 || pads.contains(id)) continue;
        if (SDL_GameController* pad = calls.open(index)) pads[id] = pad;
    }
}

bool holds(SDL_GameController* pad, platform::Key key) {
    const auto pressed = [pad](SDL_GameControllerButton button) { return calls.button(pad, button) != 0; };
    const auto stick = [pad](SDL_GameControllerAxis axis) { return calls.axis(pad, axis); };
    switch (key) {
        case platform::Key::Left:
            return pressed(SDL_CONTROLLER_BUTTON_DPAD_LEFT) ||
                   stick(SDL_CONTROLLER_AXIS_LEFTX) < -StickThreshold;
        case platform::Key::Right:
            return pressed(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) ||
                   stick(SDL_CONTROLLER_AXIS_LEFTX) > StickThreshold;
        case platform::Key::Up:
            return pressed(SDL_CONTROLLER_BUTTON_DPAD_UP) ||
                   stick(SDL_CONTROLLER_AXIS_LEFTY) < -StickThreshold;
        case platform::Key::Down:
            return pressed(SDL_CONTROLLER_BUTTON_DPAD_DOWN) ||
                   stick(SDL_CONTROLLER_AXIS_LEFTY) > StickThreshold;
        case platform::Key::F1:
            return pressed(SDL_CONTROLLER_BUTTON_START);
        case platform::Key::Space:
            return false;
    }
    return false;
}

}  // namespace

namespace desktop {

bool startGamepads() {
    if (started) return true;
    std::string error;
    if (!sdl::startSubsystem(SDL_INIT_GAMECONTROLLER, error) || !bindCalls()) {
        platform::debugText(
            ("no gamepads: " + (error.empty() ? std::string("SDL lacks them") : error)).c_str());
        return false;
    }
    // The pads are read when the game asks, so SDL queues none of their events.
    calls.controllerEventState(SDL_IGNORE);
    calls.joystickEventState(SDL_IGNORE);
    started = true;
    return true;
}

bool gamepadHolds(platform::Key key) {
    if (!started) return false;
    calls.update();
    followPlugging();
    for (const auto& [id, pad] : pads) {
        if (holds(pad, key)) return true;
    }
    return false;
}

void stopGamepads() {
    if (!started) return;
    for (const auto& [id, pad] : pads) calls.close(pad);
    pads.clear();
    started = false;
    sdl::stopSubsystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace desktop
