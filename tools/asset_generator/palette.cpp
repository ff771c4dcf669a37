/*
 * Reads the palette source into a table of 236 colours and a map from names to indices.
 * Palette::read takes the text line by line, and single colours and ramps both go through its
 * `define` step, which refuses an index or name used twice. Gaps and the fixed colours are checked
 * after the last line, since entries may come in any order. Palette::index then answers lookups by
 * name.
 */
#include "tools/asset_generator/palette.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/asset_generator/picture.h"
#include "tools/asset_generator/source_text.h"

namespace assets {

namespace {

struct FixedEntry {
    int index;
    Colour colour;
};

// The frame surface and the world rely on these entries.
constexpr std::array<FixedEntry, 4> FixedEntries = {{
    {0, {249, 249, 250}},
    {186, {240, 96, 15}},
    {201, {255, 255, 255}},
    {235, {0, 0, 0}},
}};

// Takes three words from `first` on; the caller must have checked that they exist. The limits 0
// and 255 match the narrowing to a byte.
Colour readColour(const SourceText& source, const SourceLine& line, const std::vector<std::string>& words,
                  std::size_t first) {
    return {static_cast<std::uint8_t>(source.number(line, words[first], 0, 255)),
            static_cast<std::uint8_t>(source.number(line, words[first + 1], 0, 255)),
            static_cast<std::uint8_t>(source.number(line, words[first + 2], 0, 255))};
}

// With t from 0 to 1 the result stays between a and b. The subtraction is done in int, so falling
// values work too: 200 to 100 at 0.25 gives 175.
std::uint8_t mix(std::uint8_t a, std::uint8_t b, double t) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
}

// The colours of a ramp: evenly spaced along the stops, the first and last
// stop exactly at the ends.
std::vector<Colour> rampColours(const std::vector<Colour>& stops, int count) {
    std::vector<Colour> result;
    for (int i = 0; i < count; ++i) {
        // Three stops and five colours give the places 0, 0.5, 1, 1.5 and 2. A ramp of one colour
        // takes the first stop and avoids dividing by zero.
        const double place = count == 1 ? 0.0 : static_cast<double>(i) * (stops.size() - 1) / (count - 1);
        // The last place would start a segment past the end, so it is held in the final one with t
        // = 1, which yields the last stop exactly. This needs at least two stops.
        const std::size_t segment = std::min(static_cast<std::size_t>(place), stops.size() - 2);
        const double t = place - segment;
        const Colour& a = stops[segment];
        const Colour& b = stops[segment + 1];
        result.push_back({mix(a.red, b.red, t), mix(a.green, b.green, t), mix(a.blue, b.blue, t)});
    }
    return result;
}

}  // namespace

Palette Palette::read(const std::filesystem::path& path) {
    const SourceText source = SourceText::read(path);
    Palette palette;
    // The line that defined each index, for the messages; 0 means not defined yet, so line numbers
    // must start at 1.
    std::array<int, PaletteSize> definedAt{};
    auto define = [&](const SourceLine& line, int index, const std::string& name, Colour colour) {
        if (definedAt[index] != 0) {
            source.fail(line, "index " + std::to_string(index) + " is already defined on line " +
                                  std::to_string(definedAt[index]));
        }
        // "transparent" is reserved because index() answers it before looking in the map. emplace
        // leaves an existing name alone and reports false, which catches duplicates, also between
        // a ramp's numbered names and a single colour.
        if (name == "transparent" || !palette.names.emplace(name, static_cast<std::uint8_t>(index)).second) {
            source.fail(line, "the colour name '" + name + "' is taken");
        }
        definedAt[index] = line.number;
        palette.colours[index] = colour;
    };

    for (const SourceLine& line : source.lines) {
        if (isBlankOrComment(line.text)) continue;
        const auto words = wordsOf(line.text);
        if (words[0] == "ramp") {
            // ramp FIRST LAST NAME r g b r g b [r g b ...]: names NAME0, NAME1, ...
            if (words.size() < 10 || (words.size() - 4) % 3 != 0) {
                source.fail(line,
                            "a ramp is: ramp FIRST LAST NAME, then two or more colours as red green blue");
            }
            const int first = source.number(line, words[1], 0, PaletteSize - 1);
            // With `first` as the lower limit a ramp has at least one colour and can't run
            // backwards.
            const int last = source.number(line, words[2], first, PaletteSize - 1);
            std::vector<Colour> stops;
            for (std::size_t w = 4; w < words.size(); w += 3)
                stops.push_back(readColour(source, line, words, w));
            const auto colours = rampColours(stops, last - first + 1);
            for (int index = first; index <= last; ++index) {
                define(line, index, words[3] + std::to_string(index - first), colours[index - first]);
            }
        } else {
            // INDEX r g b NAME
            if (words.size() != 5) source.fail(line, "a colour is: INDEX red green blue NAME");
            const int index = source.number(line, words[0], 0, PaletteSize - 1);
            define(line, index, words[4], readColour(source, line, words, 1));
        }
    }

    // Finds the lowest index without a colour; further gaps show up only on the next run.
    const auto missing = std::find(definedAt.begin(), definedAt.end(), 0);
    if (missing != definedAt.end()) {
        throw SourceError(source.name + ": index " + std::to_string(missing - definedAt.begin()) +
                          " has no colour; all 236 must be given");
    }
    // Runs after the check for gaps, so definedAt holds a real line to blame, for a ramp the line
    // of the whole ramp.
    for (const FixedEntry& fixed : FixedEntries) {
        const Colour& colour = palette.colours[fixed.index];
        if (colour.red != fixed.colour.red || colour.green != fixed.colour.green ||
            colour.blue != fixed.colour.blue) {
            source.fail(definedAt[fixed.index], "index " + std::to_string(fixed.index) + " must be (" +
                                                    std::to_string(fixed.colour.red) + ", " +
                                                    std::to_string(fixed.colour.green) + ", " +
                                                    std::to_string(fixed.colour.blue) + ")");
        }
    }
    return palette;
}

std::uint8_t Palette::index(const std::string& name) const {
    if (name == "transparent") return TransparentIndex;
    const auto found = names.find(name);
    if (found == names.end()) throw SourceError("palette: no colour is named '" + name + "'");
    return found->second;
}

}  // namespace assets
