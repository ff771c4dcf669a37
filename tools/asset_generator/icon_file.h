// The Windows program's application icon: the game's icon at the sizes Windows
// shows, in one .ico file of 32-bit images with their transparency, the largest
// (for Explorer's big views) stored as PNG, as Windows expects of that size.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/asset_generator/icon.h"

namespace assets {

inline constexpr std::array<int, 6> WindowsIconSizes = {16, 24, 32, 48, 64, 256};
inline constexpr int LargestBitmapIconSize = 64;  // larger ones are PNG

std::vector<std::uint8_t> windowsIcon(const IconArt& art);

// Writes windowsIcon to `path`; false with the reason in `error` when it cannot.
bool writeWindowsIcon(const IconArt& art, const std::filesystem::path& path, std::string& error);

}  // namespace assets
