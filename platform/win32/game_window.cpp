// The one game window: class, creation sized from the client area, the menu bar
// from the MENU resource, and the window procedure that turns the system's
// messages into the game's window events.
#include "platform/win32/game_window.h"

#include <string>

#include "platform/platform.h"
#include "platform/win32/wide_text.h"

namespace win32 {

namespace {

// Moved, minimised and closed, but neither resized nor maximised.
constexpr DWORD WindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

HWND window = nullptr;
platform::WindowProcedure procedure = nullptr;

void send(platform::WindowEvent::Kind kind, int command = 0) {
    if (procedure != nullptr) procedure({kind, command});
}

LRESULT CALLBACK windowProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    using Kind = platform::WindowEvent::Kind;
    switch (message) {
        case WM_CREATE:
            window = handle;
            send(Kind::Create);
            return 0;
        case WM_COMMAND:
            // Menu commands only: notifications from controls have a code in the high word.
            if (HIWORD(wParam) == 0 && lParam == 0) send(Kind::Command, LOWORD(wParam));
            return 0;
        case WM_CLOSE:
            send(Kind::CloseRequest);
            return 0;
        case WM_DESTROY:
            send(Kind::Destroy);
            window = nullptr;
            return 0;
        case WM_QUERYNEWPALETTE:
            send(Kind::QueryNewPalette);
            return 0;
        case WM_PALETTECHANGED:
            send(Kind::PaletteChanged);
            return 0;
        case WM_PAINT: {
            send(Kind::Paint);
            // The game draws in its main loop; a paint the system asks for (a menu
            // closed over the picture) shows the last frame again at once.
            PAINTSTRUCT paint;
            if (HDC dc = BeginPaint(handle, &paint)) {
                paintLastFrame(dc);
                EndPaint(handle, &paint);
            }
            return 0;
        }
        default:
            return DefWindowProcW(handle, message, wParam, lParam);
    }
}

}  // namespace

HWND gameWindow() {
    return window;
}

HINSTANCE programInstance() {
    return GetModuleHandleW(nullptr);
}

}  // namespace win32

namespace platform {

bool createGameWindow(const WindowDescription& description) {
    if (win32::window != nullptr || description.clientWidth <= 0 || description.clientHeight <= 0)
        return false;
    const HINSTANCE instance = win32::programInstance();
    const std::wstring className = win32::wideFromWindows1252(description.className);
    WNDCLASSW windowClass{};
    // A display context of its own keeps the realised palette selected between frames.
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = win32::windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = className.c_str();
    if (RegisterClassW(&windowClass) == 0) return false;

    const HMENU menu = LoadMenuW(instance, MAKEINTRESOURCEW(description.menuId));
    if (menu == nullptr) {
        debugText(("MENU " + std::to_string(description.menuId) + " is missing").c_str());
        return false;
    }
    // The outer size is whatever this system's border, caption and menu bar need
    // around a client area of exactly the frame's size.
    RECT outer{0, 0, description.clientWidth, description.clientHeight};
    AdjustWindowRectEx(&outer, win32::WindowStyle, TRUE, 0);
    win32::procedure = description.procedure;
    const HWND made =
        CreateWindowExW(0, className.c_str(), win32::wideFromWindows1252(description.title).c_str(),
                        win32::WindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, outer.right - outer.left,
                        outer.bottom - outer.top, nullptr, menu, instance, nullptr);
    if (made == nullptr) {
        DestroyMenu(menu);
        win32::procedure = nullptr;
        return false;
    }
    // A menu bar that wraps onto a second line takes client height: make it good.
    RECT client{};
    GetClientRect(made, &client);
    if (client.bottom != description.clientHeight) {
        RECT window{};
        GetWindowRect(made, &window);
        SetWindowPos(made, nullptr, 0, 0, window.right - window.left,
                     window.bottom - window.top + description.clientHeight - client.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(made, SW_SHOWDEFAULT);
    return true;
}

void defaultWindowProcedure(const WindowEvent& event) {
    if (event.kind == WindowEvent::Kind::CloseRequest && win32::window != nullptr)
        DestroyWindow(win32::window);
}

}  // namespace platform
