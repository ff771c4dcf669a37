/*
 * Turns palette-indexed pictures into RGB images that people can look at. Both entry points end in
 * paintPicture, which looks indices up in the palette, enlarges them and writes through paint,
 * where the bounds are checked. The contact sheet is first laid out and only then painted, since
 * its height is known after the last row. The opening picture is put together at its real size,
 * still as indices, and enlarged once at the end.
 */
#include "tools/asset_generator/preview.h"

#include <algorithm>
#include <string>

#include "graphics/resource_ids.h"
#include "tools/asset_generator/hud_layout.h"
#include "world/level_layout_table.h"
#include "world/panel_layout.h"

namespace assets {

namespace {

constexpr int SheetScale = 3;
constexpr int Margin = 12;
constexpr int LabelScale = 2;
constexpr Colour SheetColour = {206, 210, 218};
constexpr Colour CheckerLight = {178, 184, 196};
constexpr Colour CheckerDark = {156, 162, 176};
constexpr Colour LabelColour = {40, 44, 60};

// Pixels outside the image are dropped, so callers may let a picture or label run over an edge.
void paint(RgbImage& image, int x, int y, Colour colour) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    // The cast comes before the multiplication so that the offset is not computed in int.
    std::uint8_t* pixel = &image.bytes[(static_cast<std::size_t>(y) * image.width + x) * 3];
    pixel[0] = colour.red;
    pixel[1] = colour.green;
    pixel[2] = colour.blue;
}

// Draws `picture` enlarged, with its transparent pixels as a checkerboard when `checker` is set.
void paintPicture(RgbImage& image, const Picture& picture, const Palette& palette, int left, int top,
                  int scale, bool checker) {
    // Walks the enlarged pixels and divides back to the source: at scale 3, x from 0 to 2 reads
    // column 0 and x from 3 to 5 reads column 1.
    for (int y = 0; y < picture.height * scale; ++y) {
        for (int x = 0; x < picture.width * scale; ++x) {
            const std::uint8_t index = picture.at(x / scale, y / scale);
            // An index outside the palette counts as transparent. Without the checkerboard its
            // pixels keep what the image already held.
            if (index < PaletteSize) {
                paint(image, left + x, top + y, palette.colours[index]);
            } else if (checker) {
                // Squares are 6 output pixels wide, two source pixels at scale 3. At x 7, y 2 the
                // sum is 1 + 0, odd, so the square is dark.
                paint(image, left + x, top + y, ((x / 6 + y / 6) % 2 == 0) ? CheckerLight : CheckerDark);
            }
        }
    }
}

void paintLabel(RgbImage& image, const Font& font, const std::string& text, int left, int top) {
    // The ink index 0 only has to differ from TransparentIndex: the loop tests for ink and paints
    // it in LabelColour, whatever the palette holds.
    const Picture label = font.draw(text, 0);
    for (int y = 0; y < label.height * LabelScale; ++y) {
        for (int x = 0; x < label.width * LabelScale; ++x) {
            if (label.at(x / LabelScale, y / LabelScale) != TransparentIndex)
                paint(image, left + x, top + y, LabelColour);
        }
    }
}

}  // namespace

RgbImage contactSheet(const AssetSet& assets, const Font& labelFont) {
    // The 4 covers the gap of 3 pixels above the label, added where it is painted, and one below.
    const int labelHeight = labelFont.height() * LabelScale + 4;
    const int sheetWidth = PlayfieldWidth * SheetScale + 2 * Margin;

    // Lay the pictures out in rows, in the order of their numbers.
    struct Placed {
        int id;
        int x;
        int y;
    };
    std::vector<Placed> placed;
    int x = Margin, y = Margin, rowHeight = 0;
    for (const auto& [id, picture] : assets.pictures) {
        // A cell takes the wider of picture and number, so a long number under a narrow picture
        // does not run into its neighbour.
        const int width =
            std::max(picture.width * SheetScale, labelFont.textWidth(std::to_string(id)) * LabelScale);
        // A picture as wide as the playfield just fits: from Margin it ends exactly at sheetWidth
        // - Margin, which does not wrap.
        if (x + width > sheetWidth - Margin) {
            x = Margin;
            y += rowHeight + Margin;
            rowHeight = 0;
        }
        placed.push_back({id, x, y});
        x += width + Margin;
        rowHeight = std::max(rowHeight, picture.height * SheetScale + labelHeight);
    }

    // Here y is still the top of the last row, so that row's height and a margin complete the
    // sheet. With no pictures it is 24 pixels high.
    RgbImage sheet(sheetWidth, y + rowHeight + Margin);
    for (int py = 0; py < sheet.height; ++py) {
        for (int px = 0; px < sheet.width; ++px) paint(sheet, px, py, SheetColour);
    }
    for (const Placed& item : placed) {
        const Picture& picture = assets.pictures.at(item.id);
        paintPicture(sheet, picture, assets.palette, item.x, item.y, SheetScale, true);
        paintLabel(sheet, labelFont, std::to_string(item.id), item.x,
                   item.y + picture.height * SheetScale + 3);
    }
    return sheet;
}

RgbImage openingPicture(const AssetSet& assets, int scale) {
    const auto& pictures = assets.pictures;
    // A copy, so the blits below leave the background in the asset set as it was.
    Picture frame = pictures.at(BackgroundPicture);
    // Objects are placed by their centre, truncated as the game does.
    auto placeCentred = [&](int id, int x, int y) {
        const Picture& sprite = pictures.at(id);
        // The half is subtracted before truncating: a sprite 17 wide at x 100 gives 91.5 and lands
        // at 91. Halving in whole numbers would give 92.
        frame.blit(sprite, static_cast<int>(x - sprite.width * 0.5f),
                   static_cast<int>(y - sprite.height * 0.5f));
    };
    for (const LayoutPoint& pill : PillPlaces) placeCentred(PillPicture, pill.x, pill.y);
    for (const LayoutPoint& dot : DotPlaces) placeCentred(DotPicture, dot.x, dot.y);
    placeCentred(PenguinPictures[1], PlayerStart.x, PlayerStart.y);  // facing right

    // Score 0 and level 1, one digit each, centred with a step of the 0's width + 1.
    const Picture& zero = pictures.at(DigitPictures[0]);
    const int step = zero.width + 1;
    // With a 0 that is 6 wide the step is 7, so the digit starts 3 pixels left of its place.
    frame.blit(zero, ScorePlace.x - step / 2, ScorePlace.y);
    frame.blit(pictures.at(DigitPictures[1]), LevelPlace.x - step / 2, LevelPlace.y);
    const Picture& life = pictures.at(PenguinPictures[1]);
    for (int spare = 0; spare < 3; ++spare) frame.blit(life, LivesPlace.x + spare * life.width, LivesPlace.y);
    frame.blit(pictures.at(GameOverPicture), GameOverPlace.x, GameOverPlace.y);

    RgbImage image(PlayfieldWidth * scale, PlayfieldHeight * scale);
    // No checkerboard here: a pixel still transparent in the frame stays black, as RgbImage starts
    // with zeroed bytes.
    paintPicture(image, frame, assets.palette, 0, 0, scale, false);
    return image;
}

}  // namespace assets
