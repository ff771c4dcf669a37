// The one game window of the browser program: the page's picture and menu bar.
#pragma once

#include "platform/platform.h"

namespace web {

// Null until the window is made.
platform::WindowProcedure windowProcedure();

// The scale asked for when the window was made; 0 lets the page choose.
int requestedScale();

// The picture's size in frame pixels, as the window was made for it.
int pictureWidth();
int pictureHeight();

void dispatchWindowEvent(const platform::WindowEvent& event);

}  // namespace web
