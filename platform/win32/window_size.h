// The game window's size: at a whole-pixel scale of the picture, never smaller
// than the picture at scale 1, and full screen on the monitor it is on.
#pragma once

#include <windows.h>

#include "platform/platform.h"

namespace win32 {

// Resized and maximised freely; the picture takes the largest whole scale that fits.
constexpr DWORD WindowStyle = WS_OVERLAPPEDWINDOW;

// The outer size of the window whose client area, below its menu bar, is
// clientWidth x clientHeight.
SIZE outerSize(int clientWidth, int clientHeight);

// The scale the window opens at: the one asked for, or the largest at which the
// window takes at most two thirds of its monitor's height.
int openingScale(const platform::WindowDescription& description);

// Full screen on the window's monitor, menu bar kept, or back to the window as it was.
void toggleFullScreen(HWND window);

// Moves the window to the middle of its screen's work area (never above or left of it).
void centreOnItsScreen(HWND window);

}  // namespace win32
