/*
 * Parses a pixel-art source line by line into an ArtFile. readArtFile loads the text and hands it
 * to an ArtReader, whose read() dispatches on the first word of a line. Legend entries fill a map
 * from character to colour index, which the grid rows below them are painted through, and finished
 * grids and copies both go through add(). A legend entry or source grid must therefore stand above
 * the lines that use it. Callers then fetch pictures by name with grid(), optionally insisting on
 * a size.
 */
#include "tools/asset_generator/art_file.h"

#include "tools/asset_generator/source_text.h"

namespace assets {

namespace {

class ArtReader {
public:
    ArtReader(const SourceText& text, const ColourResolver& resolver)
        : source(text), resolveColour(resolver) {}

    ArtFile read() {
        art.name = source.name;
        for (std::size_t i = 0; i < source.lines.size(); ++i) {
            const SourceLine& line = source.lines[i];
            if (isBlankOrComment(line.text)) continue;
            const auto words = wordsOf(line.text);
            if (words[0] == "colour") {
                readLegendEntry(line, words);
            } else if (words[0] == "grid") {
                // readGrid consumes the rows itself, so a row that looks like a comment or a
                // keyword is still pixels. It returns the last row's index and the loop's ++i
                // steps past it: a header at index 5 with 24 rows gives 29, and reading resumes at
                // 30.
                i = readGrid(i, words);
            } else if (words[0] == "mirror" || words[0] == "flip") {
                readCopy(line, words);
            } else {
                source.fail(line, "expected 'colour', 'grid', 'mirror' or 'flip', not '" + words[0] + "'");
            }
        }
        return art;
    }

private:
    void readLegendEntry(const SourceLine& line, const std::vector<std::string>& words) {
        // The size is counted in bytes, so a character that takes several bytes in UTF-8 is
        // refused; rows are looked up one byte at a time.
        if (words.size() != 3 || words[1].size() != 1)
            source.fail(line, "a legend entry is: colour CHARACTER NAME");
        std::uint8_t index = 0;
        if (!resolveColour(words[2], index)) source.fail(line, "no colour is named '" + words[2] + "'");
        // emplace leaves an existing entry alone and reports it, so a character cannot change its
        // colour halfway through a file. Two characters may share one colour.
        if (!legend.emplace(words[1][0], index).second) {
            source.fail(line, "the character '" + words[1] + "' is already in the legend");
        }
    }

    // Returns the index of the grid's last line.
    std::size_t readGrid(std::size_t at, const std::vector<std::string>& words) {
        const SourceLine& header = source.lines[at];
        if (words.size() != 4) source.fail(header, "a grid is: grid NAME WIDTH HEIGHT, then its rows");
        const int width = source.number(header, words[2], 1, 1000);
        const int height = source.number(header, words[3], 1, 1000);
        Picture picture(width, height);
        for (int row = 0; row < height; ++row) {
            // Checked before the row is touched. With the header at index 10 of a 12-line file and
            // height 3, row 0 is index 11, but row 1 would be index 12, so the message says the
            // file ends after 1.
            if (at + 1 + row >= source.lines.size()) {
                source.fail(header, "grid '" + words[1] + "' needs " + std::to_string(height) +
                                        " rows, the file ends after " + std::to_string(row));
            }
            const SourceLine& line = source.lines[at + 1 + row];
            if (static_cast<int>(line.text.size()) != width) {
                source.fail(line, "row " + std::to_string(row + 1) + " of grid '" + words[1] + "' has " +
                                      std::to_string(line.text.size()) + " characters, not " +
                                      std::to_string(width));
            }
            for (int column = 0; column < width; ++column) {
                const auto colour = legend.find(line.text[column]);
                // The code below relies on fail() not returning, since colour is dereferenced
                // next.
                if (colour == legend.end()) {
                    source.fail(line, std::string("column ") + std::to_string(column + 1) + ": '" +
                                          line.text[column] + "' is not in the legend");
                }
                picture.set(column, row, colour->second);
            }
        }
        add(header, words[1], std::move(picture));
        return at + height;
    }

    void readCopy(const SourceLine& line, const std::vector<std::string>& words) {
        if (words.size() != 3) source.fail(line, words[0] + " is: " + words[0] + " NEW-NAME SOURCE-NAME");
        // Copies are stored beside drawn grids, so a mirror may be flipped again further down.
        const auto original = art.grids.find(words[2]);
        if (original == art.grids.end()) source.fail(line, "no grid '" + words[2] + "' above this line");
        add(line, words[1], words[0] == "mirror" ? original->second.mirrored() : original->second.flipped());
    }

    void add(const SourceLine& line, const std::string& gridName, Picture picture) {
        if (!art.grids.emplace(gridName, std::move(picture)).second) {
            source.fail(line, "a grid named '" + gridName + "' is already defined");
        }
        // Kept in step with grids, which lets the size check look the line up with at(). For a
        // copy it is the line of the mirror or flip.
        art.gridLines[gridName] = line.number;
    }

    // Both references are borrowed: the text and the resolver must outlive the reader.
    const SourceText& source;
    const ColourResolver& resolveColour;
    std::map<char, std::uint8_t> legend;
    ArtFile art;
};

}  // namespace

// The reference points into this ArtFile, so a picture taken from a temporary must be copied
// within the same expression.
const Picture& ArtFile::grid(const std::string& gridName) const {
    const auto found = grids.find(gridName);
    if (found == grids.end()) throw SourceError(name + ": no grid named '" + gridName + "'");
    return found->second;
}

const Picture& ArtFile::grid(const std::string& gridName, int width, int height) const {
    const Picture& picture = grid(gridName);
    if (picture.width != width || picture.height != height) {
        throw SourceError(name + ":" + std::to_string(gridLines.at(gridName)) + ": grid '" + gridName +
                          "' must be " + std::to_string(width) + " x " + std::to_string(height));
    }
    return picture;
}

ArtFile readArtFile(const std::filesystem::path& path, const ColourResolver& resolveColour) {
    const SourceText source = SourceText::read(path);
    return ArtReader(source, resolveColour).read();
}

}  // namespace assets
