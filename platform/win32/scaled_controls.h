// The dialog's controls that the dialog looks after itself: a page to read takes
// Ctrl+A, and above scale 1 the one-line fields, the push buttons and the group
// boxes have their frames, bevels, lines and marks drawn as the system draws
// them, every ring of a pixel `scale` pixels deep, in the system's edge colours.
#pragma once

#include <windows.h>

#include <string>

namespace win32 {

// A control's text as the system holds it.
std::wstring textOf(HWND control);

// A read-only edit field that scrolls is a page to read: its text on one white
// page in a light grey margin (the resource script writes such a field only for
// a template control marked "paper").
bool isPage(HWND control);

// Takes over what needs it of the control at this scale, and leaves the rest
// (its keys, its state, its messages to the dialog) to the control itself. A
// field is taken over before it is moved to its size at the scale, so that its
// frame is measured anew. Looked after until the control is destroyed.
void lookAfter(HWND control, int scale);

}  // namespace win32
