/*
 * Encodes RGB and RGBA images as PNG through libpng's simplified API, to a file or to memory. Both
 * paths start from `described`, and both free the png_image when libpng reports failure.
 */
#include "tools/asset_generator/png_writer.h"

#include <png.h>

#include <cstring>

namespace assets {

namespace {

// The structure must be zeroed before its fields are set, since libpng expects a null `opaque`
// pointer at the start.
png_image described(int width, int height, png_uint_32 format) {
    png_image description;
    std::memset(&description, 0, sizeof description);
    description.version = PNG_IMAGE_VERSION;
    description.width = static_cast<png_uint_32>(width);
    description.height = static_cast<png_uint_32>(height);
    description.format = format;
    return description;
}

bool write(const std::filesystem::path& path, int width, int height, png_uint_32 format,
           const std::vector<std::uint8_t>& bytes, std::string& error) {
    png_image description = described(width, height, format);
    // A row stride of 0 means rows without padding, so `bytes` must hold width * height * 3 bytes
    // for RGB, or * 4 for RGBA.
    if (png_image_write_to_file(&description, path.c_str(), 0, bytes.data(), 0, nullptr) == 0) {
        error = path.string() + ": " + description.message;
        png_image_free(&description);
        return false;
    }
    return true;
}

}  // namespace

bool writePng(const std::filesystem::path& path, const RgbImage& image, std::string& error) {
    return write(path, image.width, image.height, PNG_FORMAT_RGB, image.bytes, error);
}

bool writePng(const std::filesystem::path& path, const RgbaImage& image, std::string& error) {
    return write(path, image.width, image.height, PNG_FORMAT_RGBA, image.bytes, error);
}

// An empty result is the only sign of failure; no reason is passed on.
std::vector<std::uint8_t> encodePng(const RgbaImage& image) {
    png_image description = described(image.width, image.height, PNG_FORMAT_RGBA);
    png_alloc_size_t size = 0;
    // The first pass only measures, so that the buffer can be allocated for the second.
    if (png_image_write_get_memory_size(description, size, 0, image.bytes.data(), 0, nullptr) == 0) {
        png_image_free(&description);
        return {};
    }
    std::vector<std::uint8_t> bytes(size);
    if (png_image_write_to_memory(&description, bytes.data(), &size, 0, image.bytes.data(), 0, nullptr) ==
        0) {
        png_image_free(&description);
        return {};
    }
    // The second pass sets `size` to the bytes really written.
    bytes.resize(size);
    return bytes;
}

}  // namespace assets
