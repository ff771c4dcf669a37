// Any bytes as a bitmap: as a BITMAP resource, as a BMP file's contents, and as
// the palette bitmap the frame surface reads its colours from.
#include <cstdint>
#include <vector>

#include "graphics/bmp_reader.h"
#include "graphics/frame_surface.h"
#include "graphics/image.h"
#include "platform/headless/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    headless::reset();
    const std::vector<std::uint8_t> bytes(data, data + size);
    headless::addResource(platform::ResourceType::Bitmap, platform::ResourceName::number(1), bytes);
    headless::addResource(platform::ResourceType::Bitmap, platform::ResourceName::number(PaletteBitmapId),
                          bytes);

    Image image;
    image.load(platform::ResourceName::number(1));

    BmpPicture file;
    if (readBmp(data, size, true, file)) {
        volatile std::uint8_t sink = file.rows[file.stride * static_cast<std::size_t>(file.height) - 1];
        (void)sink;
    }

    FrameSurface surface(FrameStride, FrameHeight);
    surface.initialise();
    surface.present();
    return 0;
}
