// Any bytes as the disk form of a picture, read when its resource cannot be.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/image.h"
#include "platform/headless/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so each call in one process reuses the same path and overwrites the same file.
    static const std::string path =
        "/tmp/frosto_fuzz_rle_disk_" + std::to_string(reinterpret_cast<std::uintptr_t>(&path));
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    headless::reset();
    // Registered with no bytes and false as the last argument; the file's own path serves as the
    // resource name, so one text leads to both.
    headless::addResource(platform::ResourceType::RcData, platform::ResourceName::named(path.c_str()), {},
                          false);
    Image image;
    image.loadRle(platform::ResourceName::named(path.c_str()));
    std::remove(path.c_str());
    return 0;
}
