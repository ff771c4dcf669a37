#include "platform/desktop/gamepad.h"

#include <array>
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
    decltype(&SDL_EventState) eventState = nullptr;
    decltype(&SDL_PeepEvents) peepEvents = nullptr;
    decltype(&SDL_FlushEvents) flushEvents = nullptr;
};

PadCalls calls;
bool started = false;
std::map<SDL_JoystickID, SDL_GameController*> pads;  // by SDL's instance id
constexpr std::size_t KeyCount = 6;
std::array<bool, KeyCount> held{};     // at the last read
std::array<bool, KeyCount> pressed{};  // a button went down, not yet asked about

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
           bind(calls.button, "SDL_GameControllerGetButton") &&
           bind(calls.axis, "SDL_GameControllerGetAxis") && bind(calls.eventState, "SDL_EventState") &&
           bind(calls.peepEvents, "SDL_PeepEvents") && bind(calls.flushEvents, "SDL_FlushEvents");
}

std::size_t indexOf(platform::Key key) {
    return static_cast<std::size_t>(key);
}

// The game's key a button stands for; false for a button that stands for none.
bool keyOfButton(Uint8 button, platform::Key& key) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            key = platform::Key::Left;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            key = platform::Key::Right;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            key = platform::Key::Up;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            key = platform::Key::Down;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            key = platform::Key::F1;
            return true;
        default:
            return false;
    }
}

// SDL queues a press for every button that went down, even when it was let go
// again before this read: those are the only events it keeps, taken here. (It
// makes them from the joystick's button and hat events, thrown away here.)
void takePresses() {
    SDL_Event events[16];
    int count = 0;
    while ((count = calls.peepEvents(events, 16, SDL_GETEVENT, SDL_CONTROLLERBUTTONDOWN,
                                     SDL_CONTROLLERBUTTONDOWN)) > 0) {
        for (int i = 0; i < count; ++i) {
            platform::Key key{};
            if (keyOfButton(events[i].cbutton.button, key)) pressed[indexOf(key)] = true;
        }
    }
    calls.flushEvents(SDL_JOYAXISMOTION, SDL_JOYBUTTONUP);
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
    // The pads are read when the game asks, so SDL queues none of their events
    // but the presses of a button (and what it makes them from), taken at every read.
    calls.controllerEventState(SDL_IGNORE);
    calls.joystickEventState(SDL_IGNORE);
    for (Uint32 type : {SDL_JOYBUTTONDOWN, SDL_JOYHATMOTION, SDL_CONTROLLERBUTTONDOWN})
        calls.eventState(type, SDL_ENABLE);
    started = true;
    return true;
}

void readGamepads() {
    if (!started) return;
    calls.update();
    takePresses();
    followPlugging();
    for (platform::Key key : {platform::Key::Left, platform::Key::Right, platform::Key::Up,
                              platform::Key::Down, platform::Key::F1}) {
        held[indexOf(key)] = false;
        for (const auto& [id, pad] : pads) held[indexOf(key)] = held[indexOf(key)] || holds(pad, key);
    }
}

bool gamepadHolds(platform::Key key) {
    if (!started || indexOf(key) >= KeyCount) return false;
    const bool result = held[indexOf(key)] || pressed[indexOf(key)];
    pressed[indexOf(key)] = false;
    return result;
}

void forgetGamepadPresses() {
    pressed = {};
}

void stopGamepads() {
    if (!started) return;
    for (const auto& [id, pad] : pads) calls.close(pad);
    pads.clear();
    held = {};
    pressed = {};
    started = false;
    sdl::stopSubsystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace desktop
