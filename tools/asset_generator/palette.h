// The game's 236 colours, read from resources/art/palette.txt. Every colour has
// a name, and the art sources paint with names, never with bare numbers.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace assets {

constexpr int PaletteSize = 236;

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

class Palette {
public:
    // Every index from 0 to 235 defined exactly once, names unique, and the
    // entries the frame and the art rely on at their fixed colours.
    static Palette read(const std::filesystem::path& path);

    // The index of a named colour; "transparent" is the sprites' background.
    // A SourceError for an unknown name.
    std::uint8_t index(const std::string& name) const;
    bool has(const std::string& name) const { return name == "transparent" || names.count(name) != 0; }

    std::array<Colour, PaletteSize> colours{};
    std::map<std::string, std::uint8_t> names;
};

}  // namespace assets
