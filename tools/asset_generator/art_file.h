// Pixel-art sources: a legend of one character per colour, then grids of
// exactly the size they declare.
//
//   colour K penguin-black       # K paints the palette colour "penguin-black"
//   grid right 24 24             # then 24 rows of 24 characters, taken as they stand
//   mirror left right            # "left" is "right" with left and right swapped
//   flip down up                 # "down" is "up" upside down
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "tools/asset_generator/picture.h"

namespace assets {

// Turns a colour name of a legend into the index it paints with; false when the
// name means nothing here.
using ColourResolver = std::function<bool(const std::string& name, std::uint8_t& index)>;

struct ArtFile {
    // The grid of that name, or a SourceError naming the file.
    const Picture& grid(const std::string& gridName) const;
    // The grid of that name, which must be exactly width x height.
    const Picture& grid(const std::string& gridName, int width, int height) const;

    std::string name;
    std::map<std::string, Picture> grids;
    std::map<std::string, int> gridLines;  // where each grid starts, for messages
};

ArtFile readArtFile(const std::filesystem::path& path, const ColourResolver& resolveColour);

}  // namespace assets
