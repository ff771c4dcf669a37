// A frame the headless backend presented, as a PNG file for a developer or a
// comparing script to look at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace support {

// Writes the frame through its palette as an RGB PNG; false with a line on stderr on failure.
bool writePng(const headless::PresentedFrame& frame, const std::string& path);

// A picture read back from a PNG file's bytes: RGB, row by row.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    const std::uint8_t* at(int x, int y) const {
        return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    }
};

// False with a line on stderr when the bytes are no PNG picture.
bool readPng(const std::string& bytes, RgbPicture& picture);

}  // namespace support
