// Preview pictures for people: RGB PNG files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assets {

struct RgbImage {
    RgbImage(int imageWidth, int imageHeight)
        : width(imageWidth), height(imageHeight), bytes(3u * imageWidth * imageHeight) {}
    int width;
    int height;
    std::vector<std::uint8_t> bytes;  // red, green, blue per pixel, rows top first
};

// False with the reason in `error` when the file cannot be written.
bool writePng(const std::filesystem::path& path, const RgbImage& image, std::string& error);

}  // namespace assets
