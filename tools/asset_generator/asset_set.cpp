/*
 * Builds the game's pictures and sounds in memory, then writes them as resource files. buildAssets
 * reads the palette first because the drawing steps look colours up in it, lets each step add to
 * one shared PictureSet, and checks that set against a fixed table of sizes before any sound is
 * made. Faulty pictures end in a SourceError there, so they never reach writeAssets. writeAssets
 * reports failure through its return value and error text instead.
 */
#include "tools/asset_generator/asset_set.h"

#include <fstream>
#include <string>

#include "graphics/resource_ids.h"
#include "tools/asset_generator/banners.h"
#include "tools/asset_generator/bmp_writer.h"
#include "tools/asset_generator/hud_layout.h"
#include "tools/asset_generator/playfield.h"
#include "tools/asset_generator/rle_encoder.h"
#include "tools/asset_generator/side_panel.h"
#include "tools/asset_generator/source_text.h"
#include "tools/asset_generator/sprites.h"
#include "tools/asset_generator/synthesiser.h"
#include "tools/asset_generator/wav_writer.h"

namespace assets {

namespace {

struct Size {
    int width;
    int height;
};

// The game's pictures and nothing else, at exactly these sizes.
const std::map<int, Size> PictureSizes = [] {
    std::map<int, Size> sizes = {
        {BackgroundPicture, {421, 271}},
        {DotPicture, {6, 6}},
        {PillPicture, {18, 18}},
        {GameOverPicture, {156, 14}},
    };
    // The loop index is the digit itself, and DigitPictures maps it to its resource number.
    for (std::size_t digit = 0; digit < DigitPictures.size(); ++digit)
        sizes[DigitPictures[digit]] = digit == 4 ? Size{7, 9} : Size{6, 8};  // the 4 is a size larger
    for (const int id : PenguinPictures) sizes[id] = {24, 24};
    for (const int id : ButterflyPictures) sizes[id] = {17, 11};
    for (const int id : CourseBannerPictures) sizes[id] = {265, 10};
    return sizes;
}();

// The three sounds: the start jingle, the power pill (and an eaten butterfly), the penguin caught.
const std::map<int, const char*> SoundRecipes = {{StartJingle, "sounds/start_jingle.txt"},
                                                 {EatSound, "sounds/power.txt"},
                                                 {DeathSound, "sounds/caught.txt"}};

// Runs through the expected table rather than the drawn set, so a forgotten picture is noticed as
// well as one of the wrong size.
void checkPictures(const PictureSet& pictures) {
    for (const auto& [id, size] : PictureSizes) {
        const auto found = pictures.find(id);
        if (found == pictures.end()) throw SourceError("picture " + std::to_string(id) + " was not drawn");
        if (found->second.width != size.width || found->second.height != size.height) {
            throw SourceError("picture " + std::to_string(id) + " is not " + std::to_string(size.width) +
                              " x " + std::to_string(size.height));
        }
        for (const std::uint8_t index : found->second.pixels) {
            // TransparentIndex is the highest value a pixel may hold. The background must not use
            // even that, as it has to be opaque everywhere.
            if (index > TransparentIndex || (id == BackgroundPicture && index == TransparentIndex)) {
                throw SourceError("picture " + std::to_string(id) + " uses index " + std::to_string(index) +
                                  ", outside the palette");
            }
        }
    }
    // Every expected number was found above, so a differing count can only mean an extra one.
    if (pictures.size() != PictureSizes.size())
        throw SourceError("a picture the game does not know was drawn");
}

// Opening, writing and closing share one check at the end, because a stream that failed once stays
// failed. It must come after close(), which flushes the buffer and can itself fail, for instance
// on a full disk.
bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
               std::string& error) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) error = path.string() + ": cannot be written";
    return static_cast<bool>(out);
}

}  // namespace

AssetSet buildAssets(const std::filesystem::path& resources) {
    ArtContext art{resources / "art", Palette::read(resources / "art" / "palette.txt")};
    AssetSet assets;
    assets.palette = art.palette;

    // The panel is painted onto the finished maze, so these two steps cannot be swapped.
    Picture background = drawMaze(art);
    drawSidePanel(art, background);
    assets.pictures[BackgroundPicture] = std::move(background);
    drawSprites(art, assets.pictures);
    // Course banners refuse a number that is already in the set, so they must be drawn into a set
    // that does not hold them yet.
    drawBanners(art, assets.pictures);
    checkPictures(assets.pictures);

    // Recipe paths are relative to the art folder, which makes the first one
    // resources/art/sounds/start_jingle.txt.
    for (const auto& [id, recipe] : SoundRecipes)
        assets.sounds[id] = synthesise(readSoundRecipe(art.folder / recipe));
    return assets;
}

bool writeAssets(const AssetSet& assets, const std::filesystem::path& folder, std::string& error) {
    std::error_code failure;
    for (const char* type : {"RCDATA", "BITMAP", "WAVE"}) {
        // A folder that already exists is no error, so the output can be written over an earlier
        // run.
        std::filesystem::create_directories(folder / type, failure);
        if (failure) {
            error = (folder / type).string() + ": " + failure.message();
            return false;
        }
    }
    // The first failure ends the whole run with the reason in error; files written before it stay
    // on disk.
    for (const auto& [id, picture] : assets.pictures) {
        if (!writeFile(folder / "RCDATA" / (std::to_string(id) + ".rle"), encodeRle(picture), error))
            return false;
    }
    if (!writeFile(folder / "BITMAP" / (std::to_string(PaletteBitmapId) + ".bmp"),
                   paletteBitmap(assets.palette), error)) {
        return false;
    }
    for (const auto& [id, samples] : assets.sounds) {
        if (!writeFile(folder / "WAVE" / (std::to_string(id) + ".wav"), waveFile(samples), error))
            return false;
    }
    return true;
}

}  // namespace assets
