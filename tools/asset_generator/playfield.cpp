#include "tools/asset_generator/playfield.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "tools/asset_generator/hud_layout.h"
#include "tools/asset_generator/playfield_colours.h"
#include "tools/asset_generator/source_text.h"
#include "world/maze_segments.h"

namespace assets {

namespace {

// A sprite centred on a line reaches 12 pixels to either side of it (the
// penguin is 24 wide); the floor is that band around every corridor line.
constexpr int FloorReach = 12;
// Convex corners of the wall blocks are rounded with this radius.
constexpr int CornerRadius = 3;
// The butterflies' home in the middle of the maze, with its own tint of floor.
constexpr Area Nest = {111, 81, 135, 95};
// The centres of the wall blocks left and right of the nest.
constexpr int SnowflakeCentres[][2] = {{128, 128}, {228, 128}};

enum class Cell : std::uint8_t { Outside, Floor, Wall };

class Grid {
public:
    Grid() : cells(static_cast<std::size_t>(PlayfieldWidth) * PlayfieldHeight, Cell::Outside) {}
    // Outside the picture counts as `beyond`.
    Cell at(int x, int y, Cell beyond) const {
        if (x < 0 || y < 0 || x >= PlayfieldWidth || y >= PlayfieldHeight) return beyond;
        return cells[static_cast<std::size_t>(y) * PlayfieldWidth + x];
    }
    void set(int x, int y, Cell cell) { cells[static_cast<std::size_t>(y) * PlayfieldWidth + x] = cell; }

private:
    std::vector<Cell> cells;
};

bool nearSegment(const PathSegment& segment, int x, int y) {
    const int left = std::min(segment.x1, segment.x2) - FloorReach;
    const int right = std::max(segment.x1, segment.x2) + FloorReach;
    const int top = std::min(segment.y1, segment.y2) - FloorReach;
    const int bottom = std::max(segment.y1, segment.y2) + FloorReach;
    return x >= left && x <= right && y >= top && y <= bottom;
}

Grid layOut() {
    Grid grid;
    for (int y = 0; y < PlayfieldHeight; ++y) {
        for (int x = 0; x <= SidePanel.x - 1; ++x) {
            const bool floor = std::any_of(PathSegments.begin(), PathSegments.end(),
                                           [&](const PathSegment& s) { return nearSegment(s, x, y); });
            if (floor && inHud(x, y)) {
                throw SourceError("maze: the corridor band at (" + std::to_string(x) + ", " +
                                  std::to_string(y) + ") runs into the panel");
            }
            if (!inHud(x, y)) grid.set(x, y, floor ? Cell::Floor : Cell::Wall);
        }
    }
    return grid;
}

// An opening with a small disc: wall pixels that no disc inside the walls
// covers become floor, which rounds the blocks' corners and nothing else.
// Beyond the picture and in the panel the walls go on, so their edges stay straight.
void roundCorners(Grid& grid) {
    std::vector<std::pair<int, int>> disc;
    for (int dy = -CornerRadius; dy <= CornerRadius; ++dy) {
        for (int dx = -CornerRadius; dx <= CornerRadius; ++dx) {
            if (dx * dx + dy * dy <= CornerRadius * CornerRadius + 1) disc.emplace_back(dx, dy);
        }
    }
    auto solid = [&](int x, int y) { return grid.at(x, y, Cell::Wall) != Cell::Floor; };
    std::vector<bool> core(static_cast<std::size_t>(PlayfieldWidth) * PlayfieldHeight);
    for (int y = 0; y < PlayfieldHeight; ++y) {
        for (int x = 0; x < PlayfieldWidth; ++x) {
            core[static_cast<std::size_t>(y) * PlayfieldWidth + x] = std::all_of(
                disc.begin(), disc.end(), [&](const auto& d) { return solid(x + d.first, y + d.second); });
        }
    }
    auto covered = [&](int x, int y) {
        return std::any_of(disc.begin(), disc.end(), [&](const auto& d) {
            const int cx = x + d.first, cy = y + d.second;
            return cx < 0 || cy < 0 || cx >= PlayfieldWidth || cy >= PlayfieldHeight ||
                   core[static_cast<std::size_t>(cy) * PlayfieldWidth + cx];
        });
    };
    for (int y = 0; y < PlayfieldHeight; ++y) {
        for (int x = 0; x < PlayfieldWidth; ++x) {
            if (grid.at(x, y, Cell::Wall) == Cell::Wall && !covered(x, y)) grid.set(x, y, Cell::Floor);
        }
    }
}

// How far each wall pixel lies inside its block: 1 on its edge. Beyond the
// picture and in the panel count as open, so the maze gets a closed rim.
std::vector<int> depthInWall(const Grid& grid) {
    std::vector<int> depth(static_cast<std::size_t>(PlayfieldWidth) * PlayfieldHeight, 0);
    std::deque<std::pair<int, int>> queue;
    for (int y = 0; y < PlayfieldHeight; ++y) {
        for (int x = 0; x < PlayfieldWidth; ++x) {
            if (grid.at(x, y, Cell::Outside) != Cell::Wall) continue;
            bool edge = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx)
                    edge = edge || grid.at(x + dx, y + dy, Cell::Outside) != Cell::Wall;
            }
            if (edge) {
                depth[static_cast<std::size_t>(y) * PlayfieldWidth + x] = 1;
                queue.emplace_back(x, y);
            }
        }
    }
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        const int next = depth[static_cast<std::size_t>(y) * PlayfieldWidth + x] + 1;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (grid.at(nx, ny, Cell::Outside) != Cell::Wall) continue;
                int& d = depth[static_cast<std::size_t>(ny) * PlayfieldWidth + nx];
                if (d == 0) {
                    d = next;
                    queue.emplace_back(nx, ny);
                }
            }
        }
    }
    return depth;
}

struct WallColours {
    std::uint8_t outline, shadow, shade, fill, glint, light, highlight;
};

WallColours wallColours(const Palette& palette) {
    const WallColours colours{palette.index("wall0"), palette.index("wall4"), palette.index("wall6"),
                              palette.index("wall7"), palette.index("wall9"), palette.index("wall10"),
                              palette.index("wall12")};
    for (const std::uint8_t index : {colours.outline, colours.shadow, colours.shade, colours.fill,
                                     colours.glint, colours.light, colours.highlight}) {
        if (!isWallIndex(index)) throw SourceError("palette.txt: the wall ramp must lie at indices 16 to 31");
    }
    return colours;
}

// Short diagonal streaks of light across the insides of the blocks, like ice.
bool glint(int x, int y) {
    const int along = (x - y + 1024) % 61;
    const int across = (x + y) % 23;
    return (across == 0 && along < 10) || (across == 2 && along >= 3 && along < 7);
}

// A decoration stays inside the block, clear of its rim.
void carve(Picture& maze, const Picture& decoration, int centreX, int centreY,
           const std::vector<int>& depth) {
    const int left = centreX - decoration.width / 2;
    const int top = centreY - decoration.height / 2;
    for (int y = 0; y < decoration.height; ++y) {
        for (int x = 0; x < decoration.width; ++x) {
            if (decoration.at(x, y) == TransparentIndex) continue;
            if (depth[static_cast<std::size_t>(top + y) * PlayfieldWidth + left + x] < 4) {
                throw SourceError("maze.txt: the snowflake at (" + std::to_string(centreX) + ", " +
                                  std::to_string(centreY) + ") does not fit inside its wall");
            }
            if (!isWallIndex(decoration.at(x, y)))
                throw SourceError("maze.txt: decorations use wall colours only");
            maze.set(left + x, top + y, decoration.at(x, y));
        }
    }
}

}  // namespace

Picture drawMaze(const ArtContext& art) {
    const Palette& palette = art.palette;
    Grid grid = layOut();
    roundCorners(grid);
    const std::vector<int> depth = depthInWall(grid);
    const WallColours colours = wallColours(palette);
    const std::uint8_t nestFloor = palette.index("nest-floor");

    auto depthAt = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= PlayfieldWidth || y >= PlayfieldHeight) return 0;
        return depth[static_cast<std::size_t>(y) * PlayfieldWidth + x];
    };
    Picture maze(PlayfieldWidth, PlayfieldHeight);
    for (int y = 0; y < PlayfieldHeight; ++y) {
        for (int x = 0; x < PlayfieldWidth; ++x) {
            const Cell cell = grid.at(x, y, Cell::Outside);
            if (cell == Cell::Outside) continue;
            if (cell == Cell::Floor) {
                maze.set(x, y, Nest.contains(x, y) ? nestFloor : FloorIndex);
                continue;
            }
            // Light falls from the top left: the block's edges facing up or left
            // shine, those facing down or right lie in shadow.
            const int d = depthAt(x, y);
            const int slope = depthAt(x + 1, y) - depthAt(x - 1, y) + depthAt(x, y + 1) - depthAt(x, y - 1);
            const bool lit = slope > 0;
            std::uint8_t colour = colours.fill;
            if (d == 1) {
                colour = colours.outline;
            } else if (d == 2) {
                colour = lit ? colours.highlight : colours.shadow;
            } else if (d == 3) {
                colour = lit ? colours.light : colours.shade;
            } else if (d >= 5 && glint(x, y)) {
                colour = colours.glint;
            }
            maze.set(x, y, colour);
        }
    }
    const ArtFile decorations = art.readArt("maze.txt");
    for (const auto& [x, y] : SnowflakeCentres) carve(maze, decorations.grid("snowflake"), x, y, depth);
    return maze;
}

}  // namespace assets
