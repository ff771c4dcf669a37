// Wine's own cost of a game's picture: a bare Win32 window of the game's size
// (at the scale given as the first argument) that shows an 8-bit paletted DIB
// 25 times a second, a few rows of it changed each time, waiting for its next
// slot in the message queue, and ends after the seconds given as the second.
// Built with mingw-w64 by bench/wine_cost.sh, which measures it beside the game.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int Width = 424;  // a row of the game's frame, four-byte aligned
constexpr int Shown = 421;
constexpr int Height = 271;
constexpr DWORD FrameMs = 40;

struct Picture {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

Picture picture{};
std::uint8_t pixels[Width * Height];
int scale = 1;

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void present(HWND window, int frame) {
    // A band of rows moves down the picture, as sprites change a part of it.
    const int row = (frame * 4) % (Height - 16);
    for (int y = row; y < row + 16; ++y) std::memset(pixels + y * Width, frame & 0xff, Shown);
    const HDC dc = GetDC(window);
    StretchDIBits(dc, 0, 0, Shown * scale, Height * scale, 0, 0, Shown, Height, pixels,
                  reinterpret_cast<const BITMAPINFO*>(&picture), DIB_RGB_COLORS, SRCCOPY);
    ReleaseDC(window, dc);
}

}  // namespace

int main(int argc, char** argv) {
    scale = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    const DWORD seconds = argc > 2 ? static_cast<DWORD>(std::atoi(argv[2])) : 20;
    picture.header.biSize = sizeof picture.header;
    picture.header.biWidth = Width;
    picture.header.biHeight = -Height;
    picture.header.biPlanes = 1;
    picture.header.biBitCount = 8;
    picture.header.biClrUsed = 256;
    for (int i = 0; i < 256; ++i)
        picture.colours[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 128, 0};

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    windowClass.lpszClassName = L"BareWindow";
    RegisterClassW(&windowClass);
    RECT outer{0, 0, Shown * scale, Height * scale};
    AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
    const HWND window = CreateWindowW(L"BareWindow", L"Bare", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                      CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top,
                                      nullptr, nullptr, windowClass.hInstance, nullptr);
    ShowWindow(window, SW_SHOW);
    timeBeginPeriod(1);
    const DWORD start = timeGetTime();
    for (int frame = 0;; ++frame) {
        const DWORD due = start + static_cast<DWORD>(frame) * FrameMs;
        for (DWORD now = timeGetTime(); static_cast<LONG>(due - now) > 0; now = timeGetTime()) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, due - now, QS_ALLINPUT);
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == WM_QUIT) return 0;
                DispatchMessageW(&message);
            }
        }
        if (timeGetTime() - start >= seconds * 1000) break;
        present(window, frame);
    }
    timeEndPeriod(1);
    return 0;
}
