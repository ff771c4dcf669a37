// What the parts of the desktop backend share about the one game window.
#pragma once

#include "platform/platform.h"

class Fl_Window;

namespace desktop {

// The game window, or null while there is none.
Fl_Window* gameWindow();

// True while the game window (or one of its widgets) has the keyboard focus.
bool gameWindowHasFocus();

// Hands `event` to the window procedure at once.
void dispatchWindowEvent(const platform::WindowEvent& event);

// Queues `event` for the main loop, which takes it with takeMessage.
void queueWindowEvent(const platform::WindowEvent& event);

// The game's client area: the frame is drawn here, below the menu bar.
class FrameWidget;
FrameWidget* frameWidget();

// The game window's scale now, which its picture and menu bar are drawn at and
// the dialogs opened now are laid out at; 1 while there is no window.
int interfaceScale();

// Starts following whether the player can see the shown `window` (windowOutOfSight).
void watchWindowSight(Fl_Window& window);

// Called soon after the window is up, so the first sound does not stall a frame
// and the first picture does not wait for the sound device.
void prepareSound();

// Called by the game window for every key going down or up; true when the key is one the game reads.
bool noteKey(int flKey, bool down);
// Called when the game window loses the keyboard focus.
void forgetKeys();

}  // namespace desktop
