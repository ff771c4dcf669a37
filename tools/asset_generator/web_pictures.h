// The pictures of the competition service's pages, from the game's own art: the
// service's logo, the penguin and a butterfly, as RGBA PNG, enlarged by whole
// pixels; and the game's icon as the favicon of the pages and of the game's page.
#pragma once

#include <filesystem>
#include <string>

namespace assets {

// logo.png, pingvin.png, fjaril.png and favicon.ico under `folder`; false with the reason in
// `error` when a file cannot be written.
bool writeWebPictures(const std::filesystem::path& resources, const std::filesystem::path& folder,
                      std::string& error);

}  // namespace assets
