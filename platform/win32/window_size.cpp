/*
 * Works out the game window's size and place, measuring against a monitor's work area, which
 * leaves out the taskbar, or its whole area. The opening scale is chosen without a window, so it
 * goes by the primary monitor; full screen and centring go by the monitor nearest the window.
 * Going full screen swaps the window's style and bounds, and one shared record holds what is
 * needed to go back.
 */
#include "platform/win32/window_size.h"

#include <algorithm>

#include "platform/picture_scale.h"

namespace win32 {

namespace {

struct FullScreen {
    bool on = false;
    WINDOWPLACEMENT placement{};
};
// Serves one window only: a second one toggled meanwhile would be given the first one's placement.
FullScreen fullScreen;

RECT monitorArea(HWND window, bool workArea) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    const HMONITOR handle = window != nullptr ? MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)
                                              : MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
    if (!GetMonitorInfoW(handle, &monitor))
        return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return workArea ? monitor.rcWork : monitor.rcMonitor;
}

}  // namespace

SIZE outerSize(int clientWidth, int clientHeight) {
    RECT outer{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&outer, WindowStyle, TRUE, 0);
    return {outer.right - outer.left, outer.bottom - outer.top};
}

int openingScale(const platform::WindowDescription& description) {
    const int menuBar = GetSystemMetrics(SM_CYMENU);
    if (description.scale >= 1) {
        const RECT work = monitorArea(nullptr, true);
        return platform::scaleThatFits(std::min(description.scale, platform::MaxScale),
                                       work.right - work.left, work.bottom - work.top,
                                       description.clientWidth, description.clientHeight + menuBar);
    }
    const RECT screen = monitorArea(nullptr, false);
    return platform::openingScale(screen.right - screen.left, screen.bottom - screen.top,
                                  description.clientWidth, description.clientHeight + menuBar);
}

void toggleFullScreen(HWND window) {
    if (!fullScreen.on) {
        // Taken before the style changes; it also records whether the window was maximised. If
        // this fails, the window stays as it was.
        fullScreen.placement.length = sizeof fullScreen.placement;
        if (!GetWindowPlacement(window, &fullScreen.placement)) return;
        const RECT screen = monitorArea(window, false);
        SetWindowLongPtrW(window, GWL_STYLE,
                          (GetWindowLongPtrW(window, GWL_STYLE) & ~WindowStyle) | WS_POPUP);
        SetWindowPos(window, HWND_TOP, screen.left, screen.top, screen.right - screen.left,
                     screen.bottom - screen.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
        fullScreen.on = true;
        return;
    }
    SetWindowLongPtrW(window, GWL_STYLE, (GetWindowLongPtrW(window, GWL_STYLE) & ~WS_POPUP) | WindowStyle);
    SetWindowPlacement(window, &fullScreen.placement);
    // Moves and resizes nothing: a new style reaches the frame only when SWP_FRAMECHANGED has it
    // worked out again.
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    fullScreen.on = false;
}

void centreOnItsScreen(HWND window) {
    RECT outer{};
    if (!GetWindowRect(window, &outer)) return;
    const RECT work = monitorArea(window, true);
    // The offset is held at 0, not the coordinate, which may be negative on a monitor left of the
    // primary: work.left -1920, width 1920 and a window 800 wide give -1920 + 560 = -1360.
    const int left = work.left + std::max(0L, (work.right - work.left - (outer.right - outer.left)) / 2);
    const int top = work.top + std::max(0L, (work.bottom - work.top - (outer.bottom - outer.top)) / 2);
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace win32
