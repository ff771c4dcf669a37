// Picture loading: the game's run-length format ("qvk/rle"), with 8-bit
// bitmaps as the fallback, from the resources or from files.
#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/bmp_reader.h"
#include "graphics/byte_order.h"
#include "graphics/image.h"

namespace {

constexpr char Magic[7] = {'q', 'v', 'k', '/', 'r', 'l', 'e'};
constexpr std::size_t ResourceHeaderSize = 11;  // magic, width and height big-endian
constexpr std::size_t DiskHeaderSize = 15;      // magic, pixel count and width little-endian
constexpr std::size_t MaxPictureFileBytes = 64u << 20;
constexpr std::uint8_t RunMarker = 0xFF;

bool copyBitmap(Image& image, const BmpPicture& bitmap) {
    if (!image.allocate(bitmap.width, bitmap.height)) return false;
    if (bitmap.bitsPerPixel != 8) {
        // Other depths keep their size but carry no indices; show them blank.
        std::fill_n(image.pixels, static_cast<std::size_t>(image.width) * image.height, 0);
        return true;
    }
    for (int r = 0; r < bitmap.height; ++r) {
        const int imageRow = bitmap.bottomUp ? bitmap.height - 1 - r : r;
        std::memcpy(image.pixels + static_cast<std::size_t>(imageRow) * image.width,
                    bitmap.rows + r * bitmap.stride, static_cast<std::size_t>(bitmap.width));
    }
    return true;
}

bool loadBitmapResource(Image& image, const platform::ResourceName& name) {
    platform::ResourceBytes bytes;
    BmpPicture bitmap;
    return platform::findResource(platform::ResourceType::Bitmap, name, bytes) ==
               platform::ResourceLookup::Found &&
           readBmp(bytes.data, bytes.size, false, bitmap) && copyBitmap(image, bitmap);
}

bool loadBmpFile(Image& image, const platform::ResourceName& name) {
    std::vector<std::uint8_t> bytes;
    BmpPicture bitmap;
    return name.text && platform::readFile(name.text, bytes, MaxPictureFileBytes) &&
           readBmp(bytes.data(), bytes.size(), true, bitmap) && copyBitmap(image, bitmap);
}

// The disk form, read when a picture resource exists but cannot be read.
bool loadRleFile(Image& image, const char* path) {
    std::vector<std::uint8_t> bytes;
    if (!path || !platform::readFile(path, bytes, MaxPictureFileBytes) || bytes.size() < DiskHeaderSize)
        return false;
    if (std::memcmp(bytes.data(), Magic, sizeof Magic) != 0) return false;
    const auto count = static_cast<std::int32_t>(little32(bytes.data() + 7));
    const auto width = static_cast<std::int32_t>(little32(bytes.data() + 11));
    // Only whole rows make a picture: a width of 0, a negative count or a part row loads nothing.
    if (width <= 0 || count < 0 || count % width != 0 || count > MaxPicturePixels) return false;
    if (!image.allocate(width, count / width)) return false;
    image.decodeRle(bytes.data() + DiskHeaderSize, bytes.size() - DiskHeaderSize, count);
    return true;
}

}  // namespace

bool Image::load(const platform::ResourceName& name) {
    const bool loaded = loadRle(name) || loadBitmapResource(*this, name) || loadBmpFile(*this, name);
    const std::size_t count = static_cast<std::size_t>(width) * height;
    opaque = pixels != nullptr && std::memchr(pixels, TransparentIndex, count) == nullptr;
    return loaded;
}

bool Image::loadRle(const platform::ResourceName& name) {
    platform::ResourceBytes bytes;
    switch (platform::findResource(platform::ResourceType::RcData, name, bytes)) {
        case platform::ResourceLookup::Missing:
            return false;
        case platform::ResourceLookup::Unreadable:
            return loadRleFile(*this, name.text);
        case platform::ResourceLookup::Found:
            break;
    }
    // The magic of a resource is not compared: the resource's number says what it is.
    if (bytes.size < ResourceHeaderSize) return false;
    const int pictureWidth = bytes.data[7] << 8 | bytes.data[8];
    const int pictureHeight = bytes.data[9] << 8 | bytes.data[10];
    if (static_cast<std::int64_t>(pictureWidth) * pictureHeight > MaxPicturePixels) return false;
    if (!allocate(pictureWidth, pictureHeight)) return false;
    decodeRle(bytes.data + ResourceHeaderSize, bytes.size - ResourceHeaderSize,
              static_cast<std::int64_t>(pictureWidth) * pictureHeight);
    return true;
}

void Image::decodeRle(const std::uint8_t* stream, std::size_t streamSize, std::int64_t count) {
    const std::int64_t end = std::min<std::int64_t>(count, static_cast<std::int64_t>(width) * height);
    std::int64_t i = 0;
    std::size_t j = 0;
    while (i < end && j < streamSize) {
        const std::uint8_t b = stream[j];
        if (b != RunMarker) {
            pixels[i++] = b;
            ++j;
            continue;
        }
        if (streamSize - j < 3) break;  // a run record cut off by the end of the stream
        const std::int64_t n = std::min<std::int64_t>(stream[j + 2], end - i);
        std::fill_n(pixels + i, n, stream[j + 1]);
        i += n;
        j += 3;
    }
    // A stream that ends early leaves the rest of the picture blank, not undefined.
    if (i < end) std::fill_n(pixels + i, end - i, 0);
}
