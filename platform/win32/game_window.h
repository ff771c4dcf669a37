// What the parts of the Windows backend share about the one game window.
#pragma once

#include <windows.h>

namespace win32 {

// The game window, or null while there is none.
HWND gameWindow();

// The picture's size in frame pixels (the client area at scale 1); 0 x 0
// while there is no window.
SIZE pictureSize();

// The module whose resources the program uses: the executable itself.
HINSTANCE programInstance();

// True while the game's own repaint is asked for (repaintWindow): the paint is
// then the game's, between its beginPaint and endPaint.
bool paintIsTheGames();

// Paints the client area from the last frame shown (WM_PAINT).
void paintLastFrame(HDC dc);

}  // namespace win32
