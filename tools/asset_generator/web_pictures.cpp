/*
 * Writes the pictures for the web pages: three enlarged PNG files and a favicon. The logo comes
 * straight from its art file, the penguin and the butterfly from the built asset set, and enlarged
 * turns each into an RGBA image for writePng.
 */
#include "tools/asset_generator/web_pictures.h"

#include "graphics/resource_ids.h"
#include "tools/asset_generator/asset_set.h"
#include "tools/asset_generator/enlarged_picture.h"
#include "tools/asset_generator/icon_file.h"
#include "tools/asset_generator/png_writer.h"

namespace assets {

namespace {

// Sharp on any screen: the pages show them at this size or half of it.
constexpr int WebScale = 4;

RgbaImage enlarged(const Picture& picture, const Palette& palette) {
    // The image is exactly the picture times WebScale, so a penguin of 24 x 24 becomes 96 x 96.
    RgbaImage image(picture.width * WebScale, picture.height * WebScale);
    paintEnlarged(image, picture, palette, WebScale, 0, 0);
    return image;
}

}  // namespace

bool writeWebPictures(const std::filesystem::path& resources, const std::filesystem::path& folder,
                      std::string& error) {
    const ArtContext art{resources / "art", Palette::read(resources / "art" / "palette.txt")};
    const AssetSet assets = buildAssets(resources);
    // A folder that cannot be made is not reported here; the first write into it fails and gives
    // the reason.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // The chain stops at the first failure, so error keeps that reason, and files written before
    // it stay. Penguin 2 faces down and butterfly 1 faces right.
    return writePng(folder / "logo.png", enlarged(art.readArt("logos.txt").grid("vimmla"), art.palette),
                    error) &&
           writePng(folder / "pingvin.png", enlarged(assets.pictures.at(PenguinPictures[2]), art.palette),
                    error) &&
           writePng(folder / "fjaril.png", enlarged(assets.pictures.at(ButterflyPictures[1]), art.palette),
                    error) &&
           writeIconFile(iconFile(readIconArt(resources), FaviconSizes), folder / "favicon.ico", error);
}

}  // namespace assets
