// The game's frame is palette indices; FLTK draws 24-bit RGB. This is the one
// conversion between them, done for every presented frame.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace desktop {

// Writes frame.width x frame.height pixels of `frame` through `colours` into
// `rgb` as tightly packed red, green, blue rows (3 x width bytes a row).
void convertFrame(const platform::FrameView& frame, const platform::Palette& colours, std::uint8_t* rgb);

}  // namespace desktop
