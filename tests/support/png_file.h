// A frame the headless backend presented, as a PNG file for a developer or a
// comparing script to look at.
#pragma once

#include <string>

#include "platform/headless/headless.h"

namespace support {

// Writes the frame through its palette as an RGB PNG; false with a line on stderr on failure.
bool writePng(const headless::PresentedFrame& frame, const std::string& path);

}  // namespace support
