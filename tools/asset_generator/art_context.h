// What every drawing step of the generator works from: the folder of the art
// sources and the palette read from it.
#pragma once

#include <filesystem>
#include <map>

#include "tools/asset_generator/art_file.h"
#include "tools/asset_generator/palette.h"
#include "tools/asset_generator/picture.h"

namespace assets {

// The game's pictures by RCDATA number.
using PictureSet = std::map<int, Picture>;

struct ArtContext {
    std::filesystem::path folder;  // resources/art
    Palette palette;

    // Legend names are palette colour names.
    ColourResolver colours() const {
        return [this](const std::string& name, std::uint8_t& index) {
            if (!palette.has(name)) return false;
            index = palette.index(name);
            return true;
        };
    }
    ArtFile readArt(const char* fileName) const { return readArtFile(folder / fileName, colours()); }
};

}  // namespace assets
