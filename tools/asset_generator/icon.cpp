/*
 * Both writers draw each size afresh from the same IconArt and stop at the first failure, leaving
 * the icons already written in place.
 */
#include "tools/asset_generator/icon.h"

#include "tools/asset_generator/art_context.h"
#include "tools/asset_generator/enlarged_picture.h"

namespace assets {

IconArt readIconArt(const std::filesystem::path& resources) {
    const ArtContext art{resources / "art", Palette::read(resources / "art" / "palette.txt")};
    // The grids are copied into the result before the temporary art files that own them go away.
    return {art.palette, art.readArt("penguin.txt").grid("down", 24, 24),
            art.readArt("icon.txt").grid("small", SmallestIconSize, SmallestIconSize)};
}

RgbaImage drawIcon(const IconArt& art, int size) {
    // Sizes 16 and 22 take the small likeness, since the 24-pixel sprite would get a scale of 0
    // there.
    const Picture& picture = size >= art.sprite.width ? art.sprite : art.small;
    // Integer division keeps the pixels whole: 180 / 24 gives 7, so the sprite covers 168 pixels
    // and starts at 6.
    const int scale = size / picture.width;
    const int left = (size - picture.width * scale) / 2;
    const int top = (size - picture.height * scale) / 2;
    RgbaImage icon(size, size);
    paintEnlarged(icon, picture, art.palette, scale, left, top);
    return icon;
}

bool writeWebAppIcons(const IconArt& art, const std::filesystem::path& folder, std::string& error) {
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    // The error code decides, because create_directories also returns false when the folder
    // already exists.
    if (failure) {
        error = folder.string() + ": " + failure.message();
        return false;
    }
    for (const int size : WebAppIconSizes) {
        if (!writePng(folder / ("icon-" + std::to_string(size) + ".png"), drawIcon(art, size), error))
            return false;
    }
    return true;
}

bool writeIconTheme(const IconArt& art, const std::filesystem::path& folder, std::string& error) {
    for (const int size : IconThemeSizes) {
        // Each size has its own folder, so they are created inside the loop.
        const std::filesystem::path apps =
            folder / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code failure;
        std::filesystem::create_directories(apps, failure);
        if (failure) {
            error = apps.string() + ": " + failure.message();
            return false;
        }
        if (!writePng(apps / "frosto.png", drawIcon(art, size), error)) return false;
    }
    return true;
}

}  // namespace assets
