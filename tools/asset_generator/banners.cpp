/*
 * Draws the text banners into the shared PictureSet, each from a font file in the art folder.
 * "GAME OVER" is drawn once as a mask, which is then used twice, for the outline and for the
 * row-by-row shading. The course banners are read from a text file that must supply each expected
 * number exactly once. Text that does not fit its banner raises a SourceError instead of being cut
 * off.
 */
#include "tools/asset_generator/banners.h"

#include <algorithm>
#include <string>

#include "graphics/resource_ids.h"
#include "tools/asset_generator/font.h"
#include "tools/asset_generator/source_text.h"

namespace assets {

namespace {

// These sizes must agree with the table checkPictures holds the finished set against.
constexpr int GameOverWidth = 156;
constexpr int GameOverHeight = 14;
constexpr int CourseBannerWidth = 265;
constexpr int CourseBannerHeight = 10;

// Big letters shaded from light at the top to deep orange at the bottom, with a
// dark outline so they read over the white floor and the walls alike.
Picture drawGameOver(const ArtContext& art) {
    const Font font = Font::read(art.folder / "font_big.txt");
    const std::string text = "GAME OVER";
    // The ink value is only a marker: the mask is asked where it is transparent, never for its
    // colour.
    const Picture mask = font.draw(text, 1);
    // The 2 is one pixel of outline on either side. Width may fall short, but height must match
    // exactly, since every row has its own shade.
    if (mask.width + 2 > GameOverWidth || mask.height + 2 != GameOverHeight) {
        throw SourceError(art.folder.string() +
                          "/font_big.txt: \"GAME OVER\" must fit 154 x 12 inside its outline");
    }
    Picture banner(GameOverWidth, GameOverHeight);
    const int left = (GameOverWidth - mask.width) / 2;
    const std::uint8_t outline = art.palette.index("navy0");
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            if (mask.at(x, y) == TransparentIndex) continue;
            // A 3 x 3 block centred on the letter pixel, which lands at (left + x, y + 1). Letters
            // at most 154 wide give a left of 1 or more, so the block never starts before column
            // 0.
            banner.fillRect(left + x - 1, y, 3, 3, outline);
        }
    }
    // A second pass, because the blocks of neighbouring pixels overlap and would paint over
    // letters already filled.
    for (int y = 0; y < mask.height; ++y) {
        // One palette colour per row, gameover0 to gameover11 for the 12 rows.
        const std::uint8_t fill = art.palette.index("gameover" + std::to_string(y));
        for (int x = 0; x < mask.width; ++x) {
            if (mask.at(x, y) != TransparentIndex) banner.set(left + x, y + 1, fill);
        }
    }
    return banner;
}

// courses.txt: one line per banner, "NUMBER text", the text in UTF-8.
void drawCourseBanners(const ArtContext& art, PictureSet& pictures) {
    const Font font = Font::read(art.folder / "font_small.txt");
    const SourceText courses = SourceText::read(art.folder / "courses.txt");
    if (font.height() != CourseBannerHeight)
        throw SourceError("font_small.txt: the glyphs must be 10 rows high");
    const std::uint8_t orange = art.palette.index("orange");
    for (const SourceLine& line : courses.lines) {
        if (isBlankOrComment(line.text)) continue;
        // Only the first space separates; later ones belong to the text.
        const auto space = line.text.find(' ');
        if (space == std::string::npos) courses.fail(line, "expected: NUMBER TEXT");
        const auto [lowest, highest] = std::ranges::minmax(CourseBannerPictures);
        const int id = courses.number(line, line.text.substr(0, space), lowest, highest);
        if (pictures.count(id) != 0) courses.fail(line, "banner " + std::to_string(id) + " is given twice");
        const std::string text = line.text.substr(space + 1);
        if (font.textWidth(text) > CourseBannerWidth) courses.fail(line, "the text is wider than 265 pixels");
        Picture banner(CourseBannerWidth, CourseBannerHeight);
        banner.blit(font.draw(text, orange), 0, 0);
        pictures[id] = std::move(banner);
    }
    // Checked after the whole file is read, so its lines may come in any order.
    for (const int id : CourseBannerPictures) {
        if (pictures.count(id) == 0)
            throw SourceError(courses.name + ": banner " + std::to_string(id) + " is missing");
    }
}

}  // namespace

void drawBanners(const ArtContext& art, PictureSet& pictures) {
    pictures[GameOverPicture] = drawGameOver(art);
    drawCourseBanners(art, pictures);
}

}  // namespace assets
