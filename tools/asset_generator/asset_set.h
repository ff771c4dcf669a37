// Every asset of the game, drawn in memory from the sources, and written out
// as the resource files the embedder takes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

#include "tools/asset_generator/art_context.h"

namespace assets {

struct AssetSet {
    Palette palette;
    PictureSet pictures;                              // RCDATA by number
    std::map<int, std::vector<std::uint8_t>> sounds;  // WAVE samples by number
};

// Reads the sources under `resources`/art and draws everything; a SourceError
// names the file and line of a faulty source.
AssetSet buildAssets(const std::filesystem::path& resources);

// RCDATA/<id>.rle, BITMAP/139.bmp and WAVE/<id>.wav under `folder`; false
// with the reason in `error` when a file cannot be written.
bool writeAssets(const AssetSet& assets, const std::filesystem::path& folder, std::string& error);

}  // namespace assets
