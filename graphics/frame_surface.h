// The one picture that is shown: the frame is composed here and copied to the
// game window through the palette of BITMAP resource 139.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "graphics/image.h"
#include "graphics/resource_ids.h"

constexpr int FrameWidth = 421;
constexpr int FrameHeight = 271;
constexpr int FrameStride = 424;  // 421 rounded up to a multiple of 4

struct BitmapHeader {
    std::uint32_t size = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;
};

struct BitmapInfo {
    BitmapHeader header;
    std::array<std::array<std::uint8_t, 4>, 256> colours{};  // blue, green, red, reserved
};

struct LogPalette {
    static constexpr std::uint8_t NoCollapse = 4;
    std::uint16_t version = 0;
    std::uint16_t entryCount = 0;
    std::array<std::array<std::uint8_t, 4>, 256> entries{};  // red, green, blue, flags
};

class FrameSurface : public Image {
public:
    FrameSurface(int surfaceWidth, int surfaceHeight);
    ~FrameSurface() override;

    void initialise();
    void present();
    void realisePalette();

    bool initialised = false;
    BitmapInfo bitmapInfo;
    LogPalette logPalette;
    std::unique_ptr<std::uint8_t[]> dib;  // the frame memory; `pixels` points into it

private:
    platform::Palette frameColours{};  // bitmapInfo's colours as the platform takes them, made once
};

inline namespace game {
// True when the palette must be realised again before the next present.
extern bool paletteRequested;
}  // namespace game
