// Whole-file reads with a bound, and the running executable's path.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/platform.h"

namespace platform {

bool readFile(const char* path, std::vector<std::uint8_t>& bytes, std::size_t maxBytes) {
    bytes.clear();
    if (path == nullptr) return false;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), std::fclose);
    if (!file) return false;
    constexpr std::size_t Chunk = 16384;
    std::uint8_t buffer[Chunk];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, Chunk, file.get());
        // bytes never holds more than maxBytes, so this subtraction cannot wrap, where adding got
        // to the size could. With maxBytes 20000, a first chunk of 16384 leaves 3616, and a second
        // read of 3617 refuses the file.
        if (got > maxBytes - bytes.size()) {
            bytes.clear();
            return false;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
        if (got < Chunk) break;
    }
    // A read error also ends the loop with a short count; only this check tells a partial file
    // from a whole one.
    if (std::ferror(file.get())) {
        bytes.clear();
        return false;
    }
    return true;
}

std::size_t executablePath(char* buffer, std::size_t capacity) {
    if (buffer == nullptr || capacity == 0) return 0;
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    // readlink cuts silently and adds no terminator, so a completely filled buffer counts as cut.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) {
        buffer[0] = '\0';
        return 0;
    }
    if (static_cast<std::size_t>(length) >= capacity) {  // never a path cut short
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, path, static_cast<std::size_t>(length));
    buffer[length] = '\0';
    return static_cast<std::size_t>(length);
}

}  // namespace platform
