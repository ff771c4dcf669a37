/*
 * Turns an art file into a font and text into pictures. Font::read parses the glyphs as ordinary
 * grids, with a resolver that knows just two colour names, and files them by decoded character.
 * textWidth and draw decode the text the same way and advance by the same step, so a drawn text
 * fills its picture exactly.
 */
#include "tools/asset_generator/font.h"

#include "tools/asset_generator/art_file.h"
#include "tools/asset_generator/source_text.h"

namespace assets {

namespace {

constexpr int GlyphSpacing = 1;
// A placeholder colour; draw() replaces it with the ink asked for.
constexpr std::uint8_t InkMark = 1;

}  // namespace

std::u32string decodeUtf8(const std::string& text) {
    std::u32string characters;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length. Zero covers a stray continuation byte and
        // also four-byte sequences, so characters above U+FFFF are refused.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 0;
        if (length == 0 || i + length > text.size()) throw SourceError("'" + text + "' is not UTF-8 text");
        // Keeps the payload bits of the lead byte; each following byte adds six. For the bytes C3
        // A9, 0xC3 & 0x1F is 3, and 3 << 6 | 0x29 gives 0xE9.
        char32_t character = length == 1 ? lead : lead & (length == 2 ? 0x1F : 0x0F);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 0x2) throw SourceError("'" + text + "' is not UTF-8 text");
            character = character << 6 | (next & 0x3F);
        }
        characters.push_back(character);
        i += length;
    }
    return characters;
}

Font Font::read(const std::filesystem::path& path) {
    const ArtFile art = readArtFile(path, [](const std::string& colourName, std::uint8_t& index) {
        if (colourName != "ink" && colourName != "paper") return false;
        index = colourName == "ink" ? InkMark : TransparentIndex;
        return true;
    });
    Font font;
    font.name = art.name;
    for (const auto& [gridName, picture] : art.grids) {
        // The space has to be spelled out, as a grid's name is a single word on its header line.
        const std::u32string characters = gridName == "space" ? U" " : decodeUtf8(gridName);
        const std::string where = art.name + ":" + std::to_string(art.gridLines.at(gridName)) + ": ";
        if (characters.size() != 1)
            throw SourceError(where + "a glyph is named by one character, or 'space'");
        // Grids are at least one row high, so 0 can stand for "not set yet". The first glyph in
        // name order, not file order, sets the height for the rest.
        if (font.glyphHeight == 0) font.glyphHeight = picture.height;
        if (picture.height != font.glyphHeight) {
            throw SourceError(where + "every glyph of the font is " + std::to_string(font.glyphHeight) +
                              " rows high");
        }
        font.glyphs.emplace(characters[0], picture);
    }
    if (font.glyphs.empty()) throw SourceError(art.name + ": the font has no glyphs");
    return font;
}

const Picture& Font::glyph(char32_t character) const {
    const auto found = glyphs.find(character);
    if (found == glyphs.end()) {
        throw SourceError(name + ": no glyph for the character U+" +
                          std::to_string(static_cast<unsigned>(character)));
    }
    return found->second;
}

int Font::textWidth(const std::string& utf8) const {
    int width = 0;
    for (const char32_t character : decodeUtf8(utf8)) width += glyph(character).width + GlyphSpacing;
    // Removes the gap after the last glyph: widths 5 and 3 give 6 + 4 - 1 = 9. Empty text stays 0
    // rather than becoming -1.
    return width == 0 ? 0 : width - GlyphSpacing;
}

Picture Font::draw(const std::string& utf8, std::uint8_t ink) const {
    // Measuring looks up every glyph, so a missing character throws before anything is drawn.
    Picture text(textWidth(utf8), glyphHeight);
    int x = 0;
    for (const char32_t character : decodeUtf8(utf8)) {
        const Picture& shape = glyph(character);
        text.blit(shape.recoloured(ink), x, 0);
        x += shape.width + GlyphSpacing;
    }
    return text;
}

}  // namespace assets
