// The corridor centre lines of the one maze, in frame pixels, in drawing order.
// The game's corridor map and the generated playfield picture are both drawn
// from this table, so walls and corridors can never disagree.
#pragma once

#include <array>

struct PathSegment {
    int x1;
    int y1;
    int x2;
    int y2;
};

inline constexpr std::array<PathSegment, 32> PathSegments = {{
    {0, 128, 38, 128},    {38, 28, 38, 228},    {98, 68, 98, 188},    {38, 28, 78, 28},
    {78, 28, 78, 68},     {238, 28, 238, 68},   {38, 108, 98, 108},   {38, 148, 98, 148},
    {38, 228, 78, 228},   {78, 228, 78, 188},   {318, 128, 356, 128}, {318, 28, 318, 228},
    {318, 228, 278, 228}, {278, 228, 278, 188}, {258, 188, 258, 68},  {278, 68, 278, 28},
    {278, 28, 318, 28},   {318, 148, 258, 148}, {258, 108, 318, 108}, {318, 188, 38, 188},
    {38, 68, 318, 68},    {118, 68, 118, 28},   {118, 28, 238, 28},   {198, 28, 198, 68},
    {158, 28, 158, 68},   {178, 68, 178, 128},  {198, 128, 158, 128}, {118, 188, 118, 228},
    {118, 228, 238, 228}, {238, 228, 238, 188}, {198, 188, 198, 228}, {158, 228, 158, 188},
}};

// The corridor map is this big; the columns right of x = 356 are the score panel.
inline constexpr int MazeWidth = 421;
inline constexpr int MazeHeight = 271;
