// The one game window: class, creation at a whole-pixel scale of the picture, the
// menu bar from the MENU resource, and the window procedure that turns the
// system's messages into the game's window events (and serves F11 itself).
#include "platform/win32/game_window.h"

#include <string>

#include "platform/platform.h"
#include "platform/win32/interface_scale.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window_size.h"

namespace win32 {

namespace {

HWND window = nullptr;
SIZE picture{};  // the picture's size at scale 1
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
        case WM_GETMINMAXINFO: {
            // Never smaller than the picture at scale 1.
            const SIZE smallest = outerSize(picture.cx, picture.cy);
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            limits->ptMinTrackSize = {smallest.cx, smallest.cy};
            return 0;
        }
        case WM_SIZE:
            fitInterfaceToWindow(handle);
            return 0;
        case WM_MEASUREITEM:
            if (measureMenuItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam))) return TRUE;
            return DefWindowProcW(handle, message, wParam, lParam);
        case WM_DRAWITEM:
            if (drawMenuItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return TRUE;
            return DefWindowProcW(handle, message, wParam, lParam);
        case WM_MENUCHAR:
            if (const LRESULT item = menuItemByMnemonic(LOWORD(wParam), reinterpret_cast<HMENU>(lParam)))
                return item;
            return DefWindowProcW(handle, message, wParam, lParam);
        case WM_DPICHANGED: {
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(handle, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_KEYDOWN:
            if (wParam == VK_F11) {
                toggleFullScreen(handle);
                return 0;
            }
            return DefWindowProcW(handle, message, wParam, lParam);
        case WM_SYSKEYDOWN:
            // Alt+Enter, as F11. The system still sees the Return, or it would take
            // the Alt's release for a lone Alt and choose the menu bar.
            if (wParam == VK_RETURN && (HIWORD(lParam) & KF_ALTDOWN)) toggleFullScreen(handle);
            return DefWindowProcW(handle, message, wParam, lParam);
        case WM_SYSCHAR:
            if (wParam == VK_RETURN) return 0;  // no beep for Alt+Enter
            return DefWindowProcW(handle, message, wParam, lParam);
        case WM_PAINT: {
            send(Kind::Paint);
            // The game draws in its own paint, which follows at once; a paint the
            // system asks for (the window uncovered) shows the last frame again.
            if (paintIsTheGames()) return 0;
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

SIZE pictureSize() {
    return window != nullptr ? picture : SIZE{0, 0};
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
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // A display context of its own keeps the realised palette selected between frames.
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = win32::windowProcedure;
    windowClass.hInstance = instance;
    // The icon's large image for Alt+Tab and the taskbar, its small one for the title bar.
    windowClass.hIcon =
        static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                      GetSystemMetrics(SM_CYICON), 0));
    windowClass.hIconSm =
        static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = className.c_str();
    if (RegisterClassExW(&windowClass) == 0) return false;

    const HMENU menu = LoadMenuW(instance, MAKEINTRESOURCEW(description.menuId));
    if (menu == nullptr) {
        debugText(("MENU " + std::to_string(description.menuId) + " is missing").c_str());
        return false;
    }
    // The outer size is whatever this system's border, caption and menu bar need
    // around a client area of the picture at its opening scale; the bar, made
    // for one line of the system's height, grows to that scale on the first WM_SIZE.
    const int scale = win32::openingScale(description);
    const int clientWidth = scale * description.clientWidth;
    const int clientHeight = scale * description.clientHeight;
    const SIZE outer =
        win32::outerSize(clientWidth, clientHeight + (scale - 1) * GetSystemMetrics(SM_CYMENU));
    win32::picture = {description.clientWidth, description.clientHeight};
    win32::procedure = description.procedure;
    const HWND made = CreateWindowExW(
        0, className.c_str(), win32::wideFromWindows1252(description.title).c_str(), win32::WindowStyle,
        CW_USEDEFAULT, CW_USEDEFAULT, outer.cx, outer.cy, nullptr, menu, instance, nullptr);
    if (made == nullptr) {
        DestroyMenu(menu);
        win32::procedure = nullptr;
        return false;
    }
    win32::fitInterfaceToWindow(made);
    // A menu bar that wraps onto a second line takes client height: make it good.
    RECT client{};
    GetClientRect(made, &client);
    if (client.bottom != clientHeight) {
        RECT window{};
        GetWindowRect(made, &window);
        SetWindowPos(made, nullptr, 0, 0, window.right - window.left,
                     window.bottom - window.top + clientHeight - client.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    win32::centreOnItsScreen(made);
    ShowWindow(made, SW_SHOWDEFAULT);
    return true;
}

void enableMenuCommand(int command, bool enabled) {
    const HMENU menu = win32::window != nullptr ? GetMenu(win32::window) : nullptr;
    if (menu != nullptr)
        EnableMenuItem(menu, static_cast<UINT>(command), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void defaultWindowProcedure(const WindowEvent& event) {
    if (event.kind == WindowEvent::Kind::CloseRequest && win32::window != nullptr)
        DestroyWindow(win32::window);
}

}  // namespace platform
