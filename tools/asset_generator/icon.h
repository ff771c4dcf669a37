// The game's icon: the penguin seen from the front, enlarged by whole pixels
// and centred on a square that is transparent around it.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "tools/asset_generator/palette.h"
#include "tools/asset_generator/picture.h"
#include "tools/asset_generator/png_writer.h"

namespace assets {

// The sizes of the desktop's icon theme, in pixels a side.
inline constexpr std::array<int, 8> IconThemeSizes = {16, 22, 24, 32, 48, 64, 128, 256};
inline constexpr int SmallestIconSize = 16;

struct IconArt {
    Palette palette;
    Picture sprite;  // the penguin's own 24 x 24 front view, for 24 pixels and more
    Picture small;   // its 16 x 16 likeness, for the sizes below
};

// The palette, the penguin and its small likeness from `resources`/art; a
// SourceError names a faulty source.
IconArt readIconArt(const std::filesystem::path& resources);

// A square icon `size` pixels a side (SmallestIconSize or more): the art at the
// largest whole-pixel enlargement that fits, centred, transparent around it.
RgbaImage drawIcon(const IconArt& art, int size);

// `folder`/<size>x<size>/apps/frosto.png for every size of the icon theme;
// false with the reason in `error` when a file cannot be written.
bool writeIconTheme(const IconArt& art, const std::filesystem::path& folder, std::string& error);

// The sizes a web app's icons are asked for in: a browser's tab, an iPhone's home
// screen, and the two of Android's home screen and splash screen.
inline constexpr std::array<int, 4> WebAppIconSizes = {32, 180, 192, 512};

// `folder`/icon-<size>.png for every web app size; false with the reason in `error`.
bool writeWebAppIcons(const IconArt& art, const std::filesystem::path& folder, std::string& error);

}  // namespace assets
