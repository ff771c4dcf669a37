// The asset generator: draws every picture, the palette and the sounds of the
// game from the readable sources in resources/art.
//
//   frosto_asset_generator RESOURCES OUTPUT           the resource files for the embedder
//   frosto_asset_generator --contact-sheet RESOURCES SHEET.png
//   frosto_asset_generator --opening RESOURCES OPENING.png [SCALE]
//   frosto_asset_generator --icons RESOURCES FOLDER    FOLDER/<size>x<size>/apps/frosto.png
//   frosto_asset_generator --windows-icon RESOURCES ICON.ico   the Windows program's icon
//   frosto_asset_generator --web-pictures RESOURCES FOLDER   the service pages' pictures
//   frosto_asset_generator --web-app-icons RESOURCES FOLDER  FOLDER/icon-<size>.png, the game page's
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "platform/embedded_resources.h"
#include "tools/asset_generator/asset_set.h"
#include "tools/asset_generator/icon.h"
#include "tools/asset_generator/icon_file.h"
#include "tools/asset_generator/preview.h"
#include "tools/asset_generator/web_pictures.h"

namespace {

using namespace assets;

int usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s RESOURCES OUTPUT\n"
                 "       %s --contact-sheet RESOURCES SHEET.png\n"
                 "       %s --opening RESOURCES OPENING.png [SCALE 1-8]\n"
                 "       %s --icons RESOURCES FOLDER\n"
                 "       %s --windows-icon RESOURCES ICON.ico\n"
                 "       %s --web-pictures RESOURCES FOLDER\n"
                 "       %s --web-app-icons RESOURCES FOLDER\n",
                 program, program, program, program, program, program, program);
    return 2;
}

int run(int argc, char** argv) {
    std::string error;
    bool written = false;
    if (argc == 3 && argv[1][0] != '-') {
        written = writeAssets(buildAssets(argv[1]), argv[2], error) &&
                  writeWindowsIcon(readIconArt(argv[1]),
                                   std::filesystem::path(argv[2]) / "RCDATA" /
                                       (std::to_string(platform::embedded::WindowIconFile) + ".ico"),
                                   error);
    } else if (argc == 4 && std::strcmp(argv[1], "--contact-sheet") == 0) {
        const Font labels = Font::read(std::filesystem::path(argv[2]) / "art" / "font_small.txt");
        written = writePng(argv[3], contactSheet(buildAssets(argv[2]), labels), error);
    } else if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--opening") == 0) {
        const int scale = argc == 5 ? std::atoi(argv[4]) : 1;
        if (scale < 1 || scale > 8) return usage(argv[0]);
        written = writePng(argv[3], openingPicture(buildAssets(argv[2]), scale), error);
    } else if (argc == 4 && std::strcmp(argv[1], "--icons") == 0) {
        written = writeIconTheme(readIconArt(argv[2]), argv[3], error);
    } else if (argc == 4 && std::strcmp(argv[1], "--web-app-icons") == 0) {
        written = writeWebAppIcons(readIconArt(argv[2]), argv[3], error);
    } else if (argc == 4 && std::strcmp(argv[1], "--web-pictures") == 0) {
        written = writeWebPictures(argv[2], argv[3], error);
    } else if (argc == 4 && std::strcmp(argv[1], "--windows-icon") == 0) {
        written = writeWindowsIcon(readIconArt(argv[2]), argv[3], error);
    } else {
        return usage(argv[0]);
    }
    if (!written) std::fprintf(stderr, "frosto_asset_generator: %s\n", error.c_str());
    return written ? 0 : 1;
}

}  // namespace

// Turns an exception into a message and exit code 1, the same outcome as a write that reports
// false.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "frosto_asset_generator: %s\n", failure.what());
        return 1;
    }
}
