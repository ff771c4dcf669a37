// Where the playfield picture keeps its side panel, its course strip and the
// tray under the lives icons. The maze's walls end where these begin.
#pragma once

namespace assets {

struct Area {
    int x;
    int y;
    int width;
    int height;
    constexpr bool contains(int px, int py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

constexpr int PlayfieldWidth = 421;
constexpr int PlayfieldHeight = 271;

// Columns 357 to 420: the panel with the logos and the three displays.
constexpr Area SidePanel = {357, 0, 64, 271};
// The bottom rows left of the panel: "kurs:" and the course banner drawn at (58, 260).
constexpr Area CourseStrip = {0, 256, 357, 15};
// The lives icons are drawn from (348, 190), 24 x 24 each, a little into the maze's right wall.
constexpr Area LivesTray = {344, 186, 13, 32};

constexpr bool inHud(int x, int y) {
    return SidePanel.contains(x, y) || CourseStrip.contains(x, y) || LivesTray.contains(x, y);
}

}  // namespace assets
