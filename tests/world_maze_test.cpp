/*
 * Checks that a newly constructed Maze marks as corridor the pixels of the PathSegments lines and
 * no others. One test asks isOnPath about fractional, edge and far-off points; the other rebuilds
 * the pixel set from the table and compares it with pathMap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "world/maze.h"

namespace {

TEST(MazeTest, PointsOnTheCorridorLinesTruncateTowardZeroAndNothingOutsideTheMapIsOnIt) {
    const Maze maze;
    ASSERT_TRUE(maze.built());
    struct Case {
        float x, y;
        bool onPath;
    };
    // -0.5 truncates to 0 and so still lies on the tunnel's end, while -1.0 stays -1 and falls off
    // the map.
    const Case cases[] = {
        {38.0f, 100.0f, true},   {38.9f, 100.0f, true},   {39.0f, 100.0f, false},   // the line x = 38
        {-0.5f, 128.0f, true},   {-1.0f, 128.0f, false},  {0.0f, 128.0f, true},     // left tunnel end
        {356.0f, 128.0f, true},  {356.9f, 128.0f, true},  {357.0f, 128.0f, false},  // right tunnel end
        {178.0f, 100.0f, true},  {200.0f, 100.0f, false},                           // into the central box
        {38.0f, 28.0f, true},    {38.0f, 228.0f, true},   {38.0f, 229.0f, false},   // corners of the ring
        {420.0f, 270.0f, false}, {421.0f, 0.0f, false},   {0.0f, 271.0f, false},    // the map's edges
        {179.0f, -0.5f, false},  {1e9f, 128.0f, false},   {-1e9f, 128.0f, false},
        {179.0f, 188.0f, true},  {179.0f, 189.0f, false},  // the penguin's start line
    };
    for (const auto& c : cases) EXPECT_EQ(maze.isOnPath(c.x, c.y), c.onPath) << c.x << "," << c.y;
}

TEST(MazeTest, EveryCorridorLineAndNothingElseIsMarked) {
    const Maze maze;
    // A set counts a pixel shared by crossing lines once, and min and max let a segment run in
    // either direction.
    std::set<std::pair<int, int>> lines;
    for (const PathSegment& s : PathSegments)
        for (int x = std::min(s.x1, s.x2); x <= std::max(s.x1, s.x2); ++x)
            for (int y = std::min(s.y1, s.y2); y <= std::max(s.y1, s.y2); ++y) lines.insert({x, y});
    for (int y = 0; y < MazeHeight; ++y) {
        for (int x = 0; x < MazeWidth; ++x) {
            const std::uint8_t expected = lines.count({x, y}) ? Maze::CorridorIndex : 0;
            ASSERT_EQ(maze.pathMap.pixel(x, y), expected) << x << "," << y;
        }
    }
}

}  // namespace
