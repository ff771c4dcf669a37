// Pictures for people and for the desktop: RGB and RGBA PNG files.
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

// Starts fully transparent.
struct RgbaImage {
    RgbaImage(int imageWidth, int imageHeight)
        : width(imageWidth), height(imageHeight), bytes(4u * imageWidth * imageHeight) {}
    int width;
    int height;
    std::vector<std::uint8_t> bytes;  // red, green, blue, alpha per pixel, rows top first
};

// False with the reason in `error` when the file cannot be written.
bool writePng(const std::filesystem::path& path, const RgbImage& image, std::string& error);
bool writePng(const std::filesystem::path& path, const RgbaImage& image, std::string& error);

// The PNG file of `image`, in memory; empty when it cannot be encoded.
std::vector<std::uint8_t> encodePng(const RgbaImage& image);

}  // namespace assets
