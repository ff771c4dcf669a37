// Small pictures made in the tests: run-length resources, disk-form files and
// 8-bit bitmaps, so each loader path can be shown with a few bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

inline Bytes rleResource(int width, int height, const Bytes& stream, const char* magic = "qvk/rle") {
    Bytes bytes(magic, magic + 7);
    bytes.push_back(static_cast<std::uint8_t>(width >> 8));
    bytes.push_back(static_cast<std::uint8_t>(width));
    bytes.push_back(static_cast<std::uint8_t>(height >> 8));
    bytes.push_back(static_cast<std::uint8_t>(height));
    bytes.insert(bytes.end(), stream.begin(), stream.end());
    return bytes;
}

inline void putLittle32(Bytes& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void putLittle16(Bytes& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline Bytes rleDiskForm(std::int32_t count, std::int32_t width, const Bytes& stream,
                         const char* magic = "qvk/rle") {
    Bytes bytes(magic, magic + 7);
    putLittle32(bytes, static_cast<std::uint32_t>(count));
    putLittle32(bytes, static_cast<std::uint32_t>(width));
    bytes.insert(bytes.end(), stream.begin(), stream.end());
    return bytes;
}

// An uncompressed bitmap, bottom row first, rows padded to 4 bytes; pixel (x, y)
// of the picture is `pixel(x, y)`. With `fileHeader` it is a whole BMP file.
template <typename PixelOf>
Bytes bitmap(int width, int height, int bits, std::uint32_t colours, bool fileHeader, PixelOf pixel) {
    const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    Bytes info;
    putLittle32(info, 40);
    putLittle32(info, static_cast<std::uint32_t>(width));
    putLittle32(info, static_cast<std::uint32_t>(height));
    putLittle16(info, 1);
    putLittle16(info, static_cast<std::uint16_t>(bits));
    for (int i = 0; i < 4; ++i) putLittle32(info, 0);
    putLittle32(info, colours);
    putLittle32(info, 0);
    const std::uint32_t tableEntries = bits <= 8 ? (colours ? colours : 1u << bits) : 0;
    for (std::uint32_t i = 0; i < tableEntries; ++i) {
        info.push_back(static_cast<std::uint8_t>(i));        // blue
        info.push_back(static_cast<std::uint8_t>(i * 2));    // green
        info.push_back(static_cast<std::uint8_t>(255 - i));  // red
        info.push_back(0);
    }
    for (int r = 0; r < height; ++r) {
        Bytes row(stride, 0xEE);  // padding that must never be copied
        if (bits == 8)
            for (int x = 0; x < width; ++x) row[x] = pixel(x, height - 1 - r);
        info.insert(info.end(), row.begin(), row.end());
    }
    if (!fileHeader) return info;
    Bytes file = {'B', 'M'};
    putLittle32(file, static_cast<std::uint32_t>(14 + info.size()));
    putLittle32(file, 0);
    putLittle32(file, static_cast<std::uint32_t>(14 + 40 + tableEntries * 4));
    file.insert(file.end(), info.begin(), info.end());
    return file;
}

// Tests run side by side in separate processes, so every file gets a name of
// its own: the test's name and a random token.
inline std::string writeTempFile(const std::string& name, const Bytes& bytes) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string path = ::testing::TempDir() + "frosto_" + (test ? test->name() : "test") + "_" +
                             std::to_string(std::random_device{}()) + "_" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return path;
}
