// The game's pixel fonts: one grid per character, all of the font's height,
// painted with "ink" on "paper". A grid is named by its character (UTF-8) or
// "space".
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "tools/asset_generator/picture.h"

namespace assets {

class Font {
public:
    static Font read(const std::filesystem::path& path);

    // The text in `ink` on a transparent background, glyphs one pixel apart;
    // a SourceError for a character the font lacks.
    Picture draw(const std::string& utf8, std::uint8_t ink) const;
    int textWidth(const std::string& utf8) const;
    int height() const { return glyphHeight; }

private:
    const Picture& glyph(char32_t character) const;

    std::string name;
    int glyphHeight = 0;
    std::map<char32_t, Picture> glyphs;  // ink pixels are 1
};

// The characters of UTF-8 text; a SourceError for a broken sequence.
std::u32string decodeUtf8(const std::string& text);

}  // namespace assets
