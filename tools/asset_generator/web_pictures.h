// The pictures of the competition service's pages, from the game's own art: the
// service's logo, the penguin and a butterfly, as RGBA PNG, enlarged by whole pixels.
#pragma once

#include <filesystem>
#include <string>

namespace assets {

// logo.png, pingvin.png and fjaril.png under `folder`; false with the reason in
// `error` when a file cannot be written.
bool writeWebPictures(const std::filesystem::path& resources, const std::filesystem::path& folder,
                      std::string& error);

}  // namespace assets
