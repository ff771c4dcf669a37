#include "platform/desktop/frame_pixels.h"

namespace desktop {

void convertFrame(const platform::FrameView& frame, const platform::Palette& colours, std::uint8_t* rgb) {
    // Locals, so the byte stores below cannot make the compiler read the frame's fields again.
    const std::uint8_t* row = frame.pixels;
    const int width = frame.width;
    const int height = frame.height;
    const int stride = frame.stride;
    for (int y = 0; y < height; ++y, row += stride) {
        for (int x = 0; x < width; ++x) {
            const platform::Rgb& colour = colours[row[x]];
            rgb[0] = colour.red;
            rgb[1] = colour.green;
            rgb[2] = colour.blue;
            rgb += 3;
        }
    }
}

}  // namespace desktop
