#include "tools/asset_generator/png_writer.h"

#include <png.h>

#include <cstring>

namespace assets {

bool writePng(const std::filesystem::path& path, const RgbImage& image, std::string& error) {
    png_image description;
    std::memset(&description, 0, sizeof description);
    description.version = PNG_IMAGE_VERSION;
    description.width = static_cast<png_uint_32>(image.width);
    description.height = static_cast<png_uint_32>(image.height);
    description.format = PNG_FORMAT_RGB;
    if (png_image_write_to_file(&description, path.c_str(), 0, image.bytes.data(), 0, nullptr) == 0) {
        error = path.string() + ": " + description.message;
        png_image_free(&description);
        return false;
    }
    return true;
}

}  // namespace assets
