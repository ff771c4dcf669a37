// The game's icon as an .ico file: 32-bit images with their transparency, those
// above 64 pixels (for Explorer's big views) stored as PNG, as Windows expects of
// them. The Windows program's application icon has the sizes Windows shows; the
// pages' favicon the few a browser shows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "tools/asset_generator/icon.h"

namespace assets {

inline constexpr std::array<int, 6> WindowsIconSizes = {16, 24, 32, 48, 64, 256};
inline constexpr std::array<int, 3> FaviconSizes = {16, 32, 48};
inline constexpr int LargestBitmapIconSize = 64;  // larger ones are PNG

// The icon at each of `sizes` (SmallestIconSize to 256 pixels a side), in that order.
std::vector<std::uint8_t> iconFile(const IconArt& art, std::span<const int> sizes);
std::vector<std::uint8_t> windowsIcon(const IconArt& art);

// Writes `icon` to `path`; false with the reason in `error` when it cannot.
bool writeIconFile(const std::vector<std::uint8_t>& icon, const std::filesystem::path& path,
                   std::string& error);

// Writes windowsIcon to `path`; false with the reason in `error` when it cannot.
bool writeWindowsIcon(const IconArt& art, const std::filesystem::path& path, std::string& error);

}  // namespace assets
