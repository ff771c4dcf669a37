#include "tools/asset_generator/sprites.h"

#include <string>

namespace assets {

namespace {

struct GridPicture {
    int id;
    const char* grid;
    int width;
    int height;
};

void take(const ArtContext& art, const char* fileName, std::initializer_list<GridPicture> wanted,
          PictureSet& pictures) {
    const ArtFile file = art.readArt(fileName);
    for (const GridPicture& picture : wanted)
        pictures[picture.id] = file.grid(picture.grid, picture.width, picture.height);
}

}  // namespace

void drawSprites(const ArtContext& art, PictureSet& pictures) {
    take(art, "penguin.txt",
         {{150, "up", 24, 24}, {149, "right", 24, 24}, {159, "down", 24, 24}, {148, "left", 24, 24}},
         pictures);
    take(art, "butterfly.txt",
         {{155, "up", 17, 11}, {154, "right", 17, 11}, {152, "down", 17, 11}, {153, "left", 17, 11}},
         pictures);
    take(art, "pickups.txt", {{147, "dot", 6, 6}, {151, "badge", 18, 18}}, pictures);

    // The digits 0 to 9 are RCDATA 111 to 120; the 4 is a size larger than the rest.
    const ArtFile digits = art.readArt("digits.txt");
    for (int digit = 0; digit <= 9; ++digit) {
        const bool four = digit == 4;
        pictures[111 + digit] = digits.grid(std::to_string(digit), four ? 7 : 6, four ? 9 : 8);
    }
}

}  // namespace assets
