// The icons the window manager shows for the game window (taskbar, Alt+Tab).
#pragma once

class Fl_Window;

namespace desktop {

// Gives `window`, before it is shown, the icon file's images of 16 to 48 pixels.
void giveWindowIcons(Fl_Window& window);

}  // namespace desktop
