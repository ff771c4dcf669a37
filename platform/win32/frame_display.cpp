// The paletted frame in the client area: an 8-bit device-independent bitmap with
// its colour table, copied to the window with StretchDIBits at the largest whole
// scale that fits, every pixel a sharp square, centred on black. The last frame
// is kept, so a paint the system asks for can show it again.
#include <windows.h>

#include <vector>

#include "platform/picture_scale.h"
#include "platform/platform.h"
#include "platform/win32/game_window.h"

struct platform::PaintContext {
    PAINTSTRUCT paint{};
    bool begun = false;
};

namespace {

struct FrameBitmap {
    BITMAPINFOHEADER header{};
    RGBQUAD colours[256]{};
};

struct LastFrame {
    FrameBitmap info;
    std::vector<std::uint8_t> pixels;  // rows of `stride` bytes, the top row first
    int stride = 0;
    int width = 0;
    int height = 0;
};

LastFrame last;
HPALETTE realised = nullptr;
// True while the game's own repaint is asked for: its paint is left to the
// caller's beginPaint, in which the next frame is presented. (The window has a
// display context of its own, so a paint begun and ended here would leave the
// caller's paint clipped to nothing.)
bool repaintingForNextFrame = false;
platform::PaintContext thePaint;

void describe(FrameBitmap& info, int stride, int height, const platform::Palette& colours) {
    info.header.biSize = sizeof info.header;
    info.header.biWidth = stride;
    info.header.biHeight = -height;  // the first row in memory is the top row
    info.header.biPlanes = 1;
    info.header.biBitCount = 8;
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = 256;
    info.header.biClrImportant = 256;
    for (std::size_t i = 0; i < colours.size(); ++i)
        info.colours[i] = {colours[i].blue, colours[i].green, colours[i].red, 0};
}

void copyFrame(HDC dc) {
    const HWND window = win32::gameWindow();
    RECT client{};
    if (last.pixels.empty() || window == nullptr || !GetClientRect(window, &client)) return;
    const int scale = platform::fittingScale(client.right, client.bottom, last.width, last.height);
    const int left = (client.right - scale * last.width) / 2;
    const int top = (client.bottom - scale * last.height) / 2;
    const RECT shown{left, top, left + scale * last.width, top + scale * last.height};
    // Black around the picture: the four bands left over, each painted only when there.
    const auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    const RECT bands[] = {{0, 0, client.right, shown.top},
                          {0, shown.bottom, client.right, client.bottom},
                          {0, shown.top, shown.left, shown.bottom},
                          {shown.right, shown.top, client.right, shown.bottom}};
    for (const RECT& band : bands) {
        if (band.right > band.left && band.bottom > band.top) FillRect(dc, &band, black);
    }
    // Whole-pixel enlargement: every source pixel repeated, never blended.
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, shown.left, shown.top, scale * last.width, scale * last.height, 0, 0, last.width,
                  last.height, last.pixels.data(), reinterpret_cast<const BITMAPINFO*>(&last.info),
                  DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace

namespace win32 {

bool paintIsTheGames() {
    return repaintingForNextFrame;
}

void paintLastFrame(HDC dc) {
    copyFrame(dc);
}

}  // namespace win32

namespace platform {

void clientSize(int& width, int& height) {
    const SIZE picture = win32::pictureSize();
    width = picture.cx;
    height = picture.cy;
}

// On a display with a hardware palette the game's colours are realised in the
// foreground; the palette stays selected in the window's own display context.
void realisePalette(const Palette& palette) {
    const HWND window = win32::gameWindow();
    if (window == nullptr) return;
    struct {
        WORD version;
        WORD entryCount;
        PALETTEENTRY entries[256];
    } logical{0x300, 256, {}};
    for (std::size_t i = 0; i < palette.size(); ++i)
        logical.entries[i] = {palette[i].red, palette[i].green, palette[i].blue, PC_NOCOLLAPSE};
    const HPALETTE made = CreatePalette(reinterpret_cast<const LOGPALETTE*>(&logical));
    if (made == nullptr) return;
    const HDC dc = GetDC(window);
    SelectPalette(dc, made, FALSE);
    RealizePalette(dc);
    ReleaseDC(window, dc);
    // A palette is deleted only once another is selected in its place.
    if (realised != nullptr) DeleteObject(realised);
    realised = made;
}

void presentFrame(const FrameView& frame, const Palette& colours) {
    GdiFlush();
    const HWND window = win32::gameWindow();
    if (window == nullptr || frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0 ||
        frame.stride < frame.width || frame.stride % 4 != 0) {
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(frame.stride) * frame.height;
    last.pixels.assign(frame.pixels, frame.pixels + bytes);
    last.stride = frame.stride;
    last.width = frame.width;
    last.height = frame.height;
    describe(last.info, frame.stride, frame.height, colours);
    const HDC dc = GetDC(window);
    copyFrame(dc);
    ReleaseDC(window, dc);
}

void repaintWindow() {
    const HWND window = win32::gameWindow();
    if (window == nullptr) return;
    // What the system already wants painted (a menu closed over the picture)
    // gets the last frame first: the next frame may not be drawn (a late one).
    UpdateWindow(window);
    InvalidateRect(window, nullptr, FALSE);
    repaintingForNextFrame = true;
    UpdateWindow(window);
    repaintingForNextFrame = false;
}

PaintContext* beginPaint() {
    thePaint.begun =
        win32::gameWindow() != nullptr && BeginPaint(win32::gameWindow(), &thePaint.paint) != nullptr;
    return &thePaint;
}

void endPaint(PaintContext* paint) {
    if (paint != nullptr && paint->begun && win32::gameWindow() != nullptr)
        EndPaint(win32::gameWindow(), &paint->paint);
    if (paint != nullptr) paint->begun = false;
}

}  // namespace platform
