// The corridor map of the one maze: 40 on every corridor centre line, 0 elsewhere.
// The walls are only painted in the background picture; actors move along this map.
#pragma once

#include <array>

#include "graphics/image.h"
#include "world/maze_segments.h"

class Maze : public Image {
public:
    Maze();
    ~Maze() override = default;

    bool isOnPath(float x, float y) const;
    // False when memory ran out for the map; every point is then off the path.
    bool built() const { return pathMap.width == MazeWidth && pathMap.height == MazeHeight; }

    Image pathMap;
    std::array<PathSegment, PathSegments.size()> pathSegments = PathSegments;

    static constexpr std::uint8_t CorridorIndex = 40;
};
