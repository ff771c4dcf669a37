// The Windows program's application icon: the game's icon at the sizes Windows
// shows, in one .ico file of 32-bit images with their transparency.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/asset_generator/icon.h"

namespace assets {

inline constexpr std::array<int, 5> WindowsIconSizes = {16, 24, 32, 48, 64};

std::vector<std::uint8_t> windowsIcon(const IconArt& art);

// Writes windowsIcon to `path`; false with the reason in `error` when it cannot.
bool writeWindowsIcon(const IconArt& art, const std::filesystem::path& path, std::string& error);

}  // namespace assets
