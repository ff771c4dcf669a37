/*
 * Fills the picture set with the small sprites, each taken from a named grid of an art file and
 * stored under its resource number. The penguin and the butterfly share takeFacings, as both have
 * four directions; the pickups and digits are fetched by name in drawSprites.
 */
#include "tools/asset_generator/sprites.h"

#include <array>
#include <string>

#include "graphics/resource_ids.h"

namespace assets {

namespace {

// The grids' names in the order of PenguinPictures and ButterflyPictures.
constexpr const char* Directions[] = {"up", "right", "down", "left"};

// The position links name and number: facing 1 reads the grid "right" into ids[1]. A change of
// order in Directions must therefore be made in the id arrays as well.
void takeFacings(const ArtContext& art, const char* fileName, const std::array<int, 4>& ids, int width,
                 int height, PictureSet& pictures) {
    const ArtFile file = art.readArt(fileName);
    for (std::size_t facing = 0; facing < ids.size(); ++facing)
        pictures[ids[facing]] = file.grid(Directions[facing], width, height);
}

}  // namespace

void drawSprites(const ArtContext& art, PictureSet& pictures) {
    takeFacings(art, "penguin.txt", PenguinPictures, 24, 24, pictures);
    takeFacings(art, "butterfly.txt", ButterflyPictures, 17, 11, pictures);
    const ArtFile pickups = art.readArt("pickups.txt");
    pictures[DotPicture] = pickups.grid("dot", 6, 6);
    pictures[PillPicture] = pickups.grid("badge", 18, 18);

    // The 4 is a size larger than the other digits.
    const ArtFile digits = art.readArt("digits.txt");
    // The digit is both grid name and index: 7 reads the grid "7" into DigitPictures[7].
    for (std::size_t digit = 0; digit < DigitPictures.size(); ++digit) {
        const bool four = digit == 4;
        pictures[DigitPictures[digit]] = digits.grid(std::to_string(digit), four ? 7 : 6, four ? 9 : 8);
    }
}

}  // namespace assets
