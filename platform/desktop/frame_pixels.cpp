#include "platform/desktop/frame_pixels.h"

namespace desktop {

void convertFrame(const platform::FrameView& frame, const platform::Palette& colours, std::uint8_t* rgb) {
    for (int y = 0; y < frame.height; ++y) {
        const std::uint8_t* row = frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.stride;
        for (int x = 0; x < frame.width; ++x) {
            const platform::Rgb& colour = colours[row[x]];
            rgb[0] = colour.red;
            rgb[1] = colour.green;
            rgb[2] = colour.blue;
            rgb += 3;
        }
    }
}

}  // namespace desktop
