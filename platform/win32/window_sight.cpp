// Whether the player can see the game window: not while it is minimised, nor
// while the windows above it cover the whole picture. Restoring a minimised
// window sends it a round of messages, which wakes a loop waiting in
// takeMessage; but the system says nothing when a window is uncovered (with the
// desktop composited, not even a paint), so while the game window is covered a
// timer of the thread's own wakes the loop now and then to look again.
// Looking through the windows above is dear and the loop asks on every pass, so
// while the window is in sight a look stands for LookAgainMs: a covering is seen
// up to that long late, as an uncovering is. A covered window's loop passes only
// for the timer or a message, and looks each time, so that the timer's jitter
// never skips a look.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/game_window.h"

namespace {

constexpr UINT LookAgainMs = 250;
UINT_PTR lookAgainTimer = 0;
bool looked = false;
ULONGLONG lastLookMs = 0;
bool covered = false;

// The desktop compositor's word on a window, where there is one.
using WindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);
constexpr DWORD ExtendedFrameBounds = 9;  // DWMWA_EXTENDED_FRAME_BOUNDS
constexpr DWORD Cloaked = 14;             // DWMWA_CLOAKED

WindowAttributeFn windowAttribute() {
    static const auto attribute = reinterpret_cast<WindowAttributeFn>(
        platform::findFunction(platform::loadLibrary("dwmapi.dll"), "DwmGetWindowAttribute"));
    return attribute;
}

// Only a window that is shown and opaque covers: not a hidden, minimised or
// cloaked one (a window of another virtual desktop, say), nor one that may be
// see-through.
bool covers(HWND window) {
    if (!IsWindowVisible(window) || IsIconic(window)) return false;
    if (GetWindowLongPtrW(window, GWL_EXSTYLE) & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) return false;
    DWORD cloaked = 0;
    const WindowAttributeFn attribute = windowAttribute();
    return attribute == nullptr || FAILED(attribute(window, Cloaked, &cloaked, sizeof cloaked)) ||
           cloaked == 0;
}

// What of the window the screen shows, without the invisible borders for resizing.
RECT shownBounds(HWND window) {
    RECT bounds{};
    const WindowAttributeFn attribute = windowAttribute();
    if (attribute == nullptr || FAILED(attribute(window, ExtendedFrameBounds, &bounds, sizeof bounds)))
        GetWindowRect(window, &bounds);
    return bounds;
}

// The picture on the screen, less every window above the game window.
bool whollyCovered(HWND game) {
    RECT client{};
    GetClientRect(game, &client);
    MapWindowPoints(game, nullptr, reinterpret_cast<POINT*>(&client), 2);
    if (IsRectEmpty(&client)) return false;
    const HRGN seen = CreateRectRgnIndirect(&client);
    int left = SIMPLEREGION;
    for (HWND above = GetWindow(game, GW_HWNDPREV); above != nullptr && left != NULLREGION;
         above = GetWindow(above, GW_HWNDPREV)) {
        if (!covers(above)) continue;
        const RECT bounds = shownBounds(above);
        const HRGN part = CreateRectRgnIndirect(&bounds);
        left = CombineRgn(seen, seen, part, RGN_DIFF);
        DeleteObject(part);
    }
    DeleteObject(seen);
    return left == NULLREGION;
}

}  // namespace

namespace platform {

bool windowOutOfSight() {
    const HWND window = win32::gameWindow();
    if (window == nullptr) return false;
    if (IsIconic(window)) return true;
    const ULONGLONG now = GetTickCount64();
    if (looked && !covered && now - lastLookMs < LookAgainMs) return false;
    looked = true;
    lastLookMs = now;
    covered = whollyCovered(window);
    if (covered && lookAgainTimer == 0) lookAgainTimer = SetTimer(nullptr, 0, LookAgainMs, nullptr);
    if (!covered && lookAgainTimer != 0) {
        KillTimer(nullptr, lookAgainTimer);
        lookAgainTimer = 0;
    }
    return covered;
}

}  // namespace platform
