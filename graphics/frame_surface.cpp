/*
 * Sets up the frame's memory and palette, then shows the frame in the window. Setup reads the
 * palette bitmap into one table and derives from it the bitmap colours, the logical palette and
 * the colours handed over with each frame. Until it succeeds, pixels stays null, so drawing and
 * presenting do nothing, and it can be called again. After that, presenting first realises the
 * palette again if the shared request flag is set.
 */
#include "graphics/frame_surface.h"

#include <algorithm>
#include <new>

#include "graphics/bmp_reader.h"

inline namespace game {
bool paletteRequested = false;
}  // namespace game

namespace {

constexpr std::uint16_t PaletteVersion = 0x300;

platform::Palette paletteOf(const LogPalette& logPalette) {
    platform::Palette palette;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = {logPalette.entries[i][0], logPalette.entries[i][1], logPalette.entries[i][2]};
    }
    return palette;
}

// The table holds blue first, so entries 2 and 0 change places to give red, green, blue.
platform::Palette coloursOf(const BitmapInfo& info) {
    platform::Palette palette;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = {info.colours[i][2], info.colours[i][1], info.colours[i][0]};
    }
    return palette;
}

}  // namespace

// The base constructor allocates and draws a buffer of its own; it is freed here while width and
// height are kept for sizing the frame later.
FrameSurface::FrameSurface(int surfaceWidth, int surfaceHeight) : Image(surfaceWidth, surfaceHeight) {
    // The pixels will be the frame bitmap's memory, made on the first drawn frame.
    delete[] pixels;
    pixels = nullptr;
    externalPixels = true;
}

FrameSurface::~FrameSurface() {
    // The frame memory belongs to dib, which is destroyed before the base destructor runs, so no
    // pointer to it may remain.
    pixels = nullptr;
}

void FrameSurface::initialise() {
    if (initialised) return;
    // The negative height marks the rows as top down, matching row 0 of an image at the start of
    // its memory.
    bitmapInfo.header = {40, FrameWidth, -FrameHeight, 1, 8, 0, 0, 0, 0, 256, 256};

    platform::ResourceBytes bytes;
    const auto lookup = platform::findResource(platform::ResourceType::Bitmap,
                                               platform::ResourceName::number(PaletteBitmapId), bytes);
    BmpPicture paletteBitmap;
    if (lookup == platform::ResourceLookup::Missing ||
        (lookup == platform::ResourceLookup::Found &&
         !readBmp(bytes.data, bytes.size, false, paletteBitmap))) {
        return;  // tried again on the next frame
    }

    std::array<std::array<std::uint8_t, 4>, 256> table{};
    // An unreadable resource does not stop the setup: the table stays all zero, so the frame is
    // black but still usable. A palette bitmap of another depth than 8 ends the same way.
    if (lookup == platform::ResourceLookup::Unreadable) {
        platform::debugText("lock resource failed\n");
    } else if (paletteBitmap.bitsPerPixel == 8) {
        // The reader has checked that the whole colour table lies inside the bytes.
        const std::size_t count = std::min<std::size_t>(paletteBitmap.colourCount, table.size());
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* entry = paletteBitmap.colourTable + 4 * i;
            table[i] = {entry[0], entry[1], entry[2], 0};
        }
    }
    bitmapInfo.colours = table;
    logPalette.version = PaletteVersion;
    logPalette.entryCount = 256;
    for (std::size_t i = 0; i < table.size(); ++i) {
        logPalette.entries[i] = {table[i][2], table[i][1], table[i][0], LogPalette::NoCollapse};
    }
    realisePalette();
    frameColours = coloursOf(bitmapInfo);

    const std::size_t frameBytes = static_cast<std::size_t>(width) * height;
    // Zeroed, so the frame starts filled with index 0. If memory runs out, initialised stays false
    // and a later call repeats the setup.
    dib.reset(new (std::nothrow) std::uint8_t[frameBytes]());
    if (!dib) return;
    pixels = dib.get();
    initialised = true;
}

void FrameSurface::present() {
    if (!initialised) return;
    if (paletteRequested) {
        paletteRequested = false;
        realisePalette();
    }
    int clientWidth = 0;
    int clientHeight = 0;
    platform::clientSize(clientWidth, clientHeight);
    // Rows are width bytes apart, but at most FrameWidth columns are shown: with a stride of 424,
    // the last three are padding. A smaller window cuts the frame at its right and bottom.
    const platform::FrameView frame{pixels, width, std::min(clientWidth, FrameWidth),
                                    std::min(clientHeight, height)};
    platform::presentFrame(frame, frameColours);
}

void FrameSurface::realisePalette() {
    platform::realisePalette(paletteOf(logPalette));
}
