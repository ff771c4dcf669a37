/*
 * Converts between pictures in memory and PNG through libpng's simplified png_image interface,
 * using packed 8-bit RGB both ways.
 */
#include "tests/support/png_file.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace support {

bool writePng(const headless::PresentedFrame& frame, const std::string& path) {
    // One index per pixel is required, because libpng takes the buffer's size from width and
    // height and would read past a shorter one. Widening to size_t first keeps the product from
    // overflowing an int.
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.indices.size() != static_cast<std::size_t>(frame.width) * frame.height) {
        std::fprintf(stderr, "writePng: no frame to write to %s\n", path.c_str());
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(frame.width);
    image.height = static_cast<png_uint_32>(frame.height);
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb;
    rgb.reserve(frame.indices.size() * 3);
    for (const std::uint8_t index : frame.indices) {
        rgb.push_back(frame.colours[index].red);
        rgb.push_back(frame.colours[index].green);
        rgb.push_back(frame.colours[index].blue);
    }
    // The second zero is the row stride and means rows packed without padding.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
        std::fprintf(stderr, "writePng: cannot write %s: %s\n", path.c_str(), image.message);
        return false;
    }
    return true;
}

bool readPng(const std::string& bytes, RgbPicture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "readPng: %s\n", image.message);
        return false;
    }
    // The format must be set before PNG_IMAGE_SIZE, which depends on it: 2 by 3 pixels in RGB need
    // 18 bytes.
    image.format = PNG_FORMAT_RGB;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    // The picture already has its new size here, so after a failure its contents must not be used.
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
        std::fprintf(stderr, "readPng: %s\n", image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace support
