// The game window's interface grows with its picture: at scale s the menu bar is
// s times the system's height, its titles and the drop-downs' items are drawn by
// the game in the menu font s times as large, and dialogs open s times as large.
// At scale 1 the bar and the drop-downs are the system's own.
#pragma once

#include <windows.h>

namespace win32 {

// The whole-pixel scale of the picture, which the menu bar and dialogs share.
int interfaceScale();

// Lays the menu bar out for the window's present size (on every WM_SIZE): the
// scale is the largest at which the picture and a bar of that scale fit.
void fitInterfaceToWindow(HWND window);

// WM_MEASUREITEM and WM_DRAWITEM for the menu's items; false for anything else.
bool measureMenuItem(MEASUREITEMSTRUCT& item);
bool drawMenuItem(const DRAWITEMSTRUCT& item);
// WM_MENUCHAR: the item of `menu` whose mnemonic is `letter`, for the items the
// game draws (which the system cannot read it from); 0 when there is none.
LRESULT menuItemByMnemonic(wchar_t letter, HMENU menu);

// A font like the dialog's, `scale` times as large, for a dialog opened at that
// scale; the caller deletes it. Null at scale 1.
HFONT scaledDialogFont(HFONT dialogFont, int scale);

}  // namespace win32
