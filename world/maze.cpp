#include "world/maze.h"

#include "world/geometry.h"

Maze::Maze() {
    if (!pathMap.allocate(MazeWidth, MazeHeight)) return;
    pathMap.fillRect(0, 0, MazeWidth, MazeHeight, 0);
    pathMap.colour = CorridorIndex;
    for (const PathSegment& segment : pathSegments)
        pathMap.drawLine(segment.x1, segment.y1, segment.x2, segment.y2);
}

bool Maze::isOnPath(float x, float y) const {
    // Outside (-1, width) the point cannot truncate into the map; this also keeps
    // the float-to-int conversion in range.
    if (!(x > -1.0f && y > -1.0f && x < static_cast<float>(pathMap.width) &&
          y < static_cast<float>(pathMap.height)))
        return false;
    return pathMap.pixel(truncateToPixel(x), truncateToPixel(y)) != 0;
}
