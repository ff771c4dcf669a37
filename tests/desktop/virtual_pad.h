// A gamepad made with SDL's virtual joysticks: every button and axis of a game
// controller, plugged in while it lives and pulled out when it goes. SDL must
// be loaded (the game's pad reader loads it) before one is made.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/desktop/sdl_library.h"

class VirtualPad {
public:
    VirtualPad() {
        EXPECT_TRUE(desktop::sdl::bind(attach_, "SDL_JoystickAttachVirtual"));
        EXPECT_TRUE(desktop::sdl::bind(detach_, "SDL_JoystickDetachVirtual"));
        EXPECT_TRUE(desktop::sdl::bind(open_, "SDL_JoystickOpen"));
        EXPECT_TRUE(desktop::sdl::bind(close_, "SDL_JoystickClose"));
        EXPECT_TRUE(desktop::sdl::bind(setButton_, "SDL_JoystickSetVirtualButton"));
        EXPECT_TRUE(desktop::sdl::bind(setAxis_, "SDL_JoystickSetVirtualAxis"));
        if (attach_ == nullptr || open_ == nullptr) return;
        index_ =
            attach_(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(index_, 0);
        joystick_ = open_(index_);
        EXPECT_NE(joystick_, nullptr);
    }
    ~VirtualPad() { pullOut(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void press(SDL_GameControllerButton button, bool down) {
        if (joystick_ != nullptr) setButton_(joystick_, button, down ? 1 : 0);
    }
    void push(SDL_GameControllerAxis axis, Sint16 value) {
        if (joystick_ != nullptr) setAxis_(joystick_, axis, value);
    }
    void pullOut() {
        if (joystick_ == nullptr) return;
        close_(joystick_);
        joystick_ = nullptr;
        detach_(index_);
    }

private:
    decltype(&SDL_JoystickAttachVirtual) attach_ = nullptr;
    decltype(&SDL_JoystickDetachVirtual) detach_ = nullptr;
    decltype(&SDL_JoystickOpen) open_ = nullptr;
    decltype(&SDL_JoystickClose) close_ = nullptr;
    decltype(&SDL_JoystickSetVirtualButton) setButton_ = nullptr;
    decltype(&SDL_JoystickSetVirtualAxis) setAxis_ = nullptr;
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};
