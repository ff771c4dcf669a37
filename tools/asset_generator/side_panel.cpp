#include "tools/asset_generator/side_panel.h"

#include "tools/asset_generator/font.h"
#include "tools/asset_generator/hud_layout.h"
#include "world/panel_layout.h"

namespace assets {

namespace {

// The panel's column is the one the game centres the score and the level on.
constexpr int DisplayCentre = ScorePlace.x;
static_assert(LevelPlace.x == DisplayCentre, "the score and the level share one column");
constexpr int DigitHeight = 9;  // the 4 is one row taller than the others

void fill(Picture& picture, const Area& area, std::uint8_t colour) {
    picture.fillRect(area.x, area.y, area.width, area.height, colour);
}

// A box with a one-pixel border and its corners cut, like a small window.
void drawBox(Picture& picture, const Area& area, std::uint8_t inside, std::uint8_t border) {
    const int right = area.x + area.width - 1;
    const int bottom = area.y + area.height - 1;
    const std::uint8_t behind = picture.at(area.x, area.y);
    fill(picture, area, border);
    fill(picture, {area.x + 1, area.y + 1, area.width - 2, area.height - 2}, inside);
    for (const auto& [x, y] :
         {std::pair{area.x, area.y}, {right, area.y}, {area.x, bottom}, {right, bottom}}) {
        picture.set(x, y, behind);
    }
}

void drawCentred(Picture& picture, const Picture& item, int centreX, int top) {
    picture.blit(item, centreX - item.width / 2, top);
}

// A label just above a display whose digits start at `digitsTop`, with the
// display's window behind the digits.
void drawDisplay(const ArtContext& art, const Font& font, Picture& background, const char* label,
                 int digitsTop) {
    const std::uint8_t ink = art.palette.index("navy1");
    drawBox(background, {DisplayCentre - 25, digitsTop - 3, 51, DigitHeight + 5}, art.palette.index("white"),
            art.palette.index("panel-edge"));
    drawCentred(background, font.draw(label, ink), DisplayCentre, digitsTop - 3 - font.height() - 1);
}

}  // namespace

void drawSidePanel(const ArtContext& art, Picture& background) {
    const Font font = Font::read(art.folder / "font_small.txt");
    const ArtFile logos = art.readArt("logos.txt");
    const std::uint8_t panel = art.palette.index("panel");
    fill(background, SidePanel, panel);
    fill(background, CourseStrip, panel);
    fill(background, LivesTray, panel);

    const Picture& sponsor = logos.grid("bildax");
    drawCentred(background, sponsor, DisplayCentre, 5);
    drawDisplay(art, font, background, "poäng", ScorePlace.y);
    drawDisplay(art, font, background, "bana", LevelPlace.y);
    drawCentred(background, font.draw("liv", art.palette.index("navy1")), DisplayCentre,
                LivesPlace.y - font.height() - 2);
    const Picture& service = logos.grid("vimmla");
    drawCentred(background, service, DisplayCentre, PlayfieldHeight - 5 - service.height);

    // "kurs:" ends two pixels before the course banner begins.
    const Picture course = font.draw("kurs:", art.palette.index("navy1"));
    background.blit(course, CourseBannerPlace.x - 3 - course.width, CourseBannerPlace.y);
}

}  // namespace assets
