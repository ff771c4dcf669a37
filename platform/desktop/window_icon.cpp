// The game's icon file (RCDATA) holds 32-bit bitmaps, bottom row first, in blue,
// green, red and alpha; the window manager takes them as _NET_WM_ICON.
#include "platform/desktop/window_icon.h"

#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/embedded_resources.h"

namespace desktop {

namespace {

constexpr int LargestWindowIcon = 48;
constexpr std::size_t DirectoryBytes = 6;
constexpr std::size_t EntryBytes = 16;
constexpr std::size_t BitmapHeaderBytes = 40;

std::uint32_t little(const std::uint8_t* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

// One image of the file as RGBA rows top first; empty when it is not a 32-bit
// bitmap of `side` x `side` lying wholly inside the file.
std::vector<std::uint8_t> rgbaOf(const std::uint8_t* file, std::size_t size, std::size_t offset,
                                 std::size_t length, int side) {
    const std::size_t pixels = static_cast<std::size_t>(side) * side;
    if (offset > size || length > size - offset || length < BitmapHeaderBytes + 4 * pixels) return {};
    const std::uint8_t* header = file + offset;
    if (little(header, 4) != BitmapHeaderBytes || little(header + 4, 4) != static_cast<std::uint32_t>(side) ||
        little(header + 8, 4) != 2u * side || little(header + 14, 2) != 32) {
        return {};
    }
    const std::uint8_t* rows = header + BitmapHeaderBytes;
    std::vector<std::uint8_t> rgba(4 * pixels);
    for (int y = 0; y < side; ++y) {
        const std::uint8_t* from = rows + 4 * static_cast<std::size_t>(side - 1 - y) * side;
        std::uint8_t* to = &rgba[4 * static_cast<std::size_t>(y) * side];
        for (int x = 0; x < side; ++x, from += 4, to += 4) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = from[3];
        }
    }
    return rgba;
}

}  // namespace

void giveWindowIcons(Fl_Window& window) {
    const platform::embedded::Resource* icon =
        platform::embedded::find(platform::ResourceType::RcData, platform::embedded::WindowIconFile);
    if (icon == nullptr || icon->size < DirectoryBytes) return;
    const std::uint8_t* file = icon->data;
    const std::size_t count = little(file + 4, 2);
    if (count > (icon->size - DirectoryBytes) / EntryBytes) return;
    // FLTK copies the images it is given, pixels and all: these need live only until then.
    std::vector<std::vector<std::uint8_t>> pixels;
    std::vector<std::unique_ptr<Fl_RGB_Image>> images;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = file + DirectoryBytes + i * EntryBytes;
        const int side = entry[0] == 0 ? 256 : entry[0];
        if (side > LargestWindowIcon || entry[1] != entry[0]) continue;
        std::vector<std::uint8_t> rgba =
            rgbaOf(file, icon->size, little(entry + 12, 4), little(entry + 8, 4), side);
        if (rgba.empty()) continue;
        pixels.push_back(std::move(rgba));
        images.push_back(std::make_unique<Fl_RGB_Image>(pixels.back().data(), side, side, 4));
    }
    std::vector<const Fl_RGB_Image*> given;
    for (const auto& image : images) given.push_back(image.get());
    if (!given.empty()) window.icons(given.data(), static_cast<int>(given.size()));
}

}  // namespace desktop
