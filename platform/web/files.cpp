// The browser program has no files of its own. What it reads are the page's: the
// .wasm bytes the page loaded, so that the fingerprint is taken over the build the
// player runs, and a replay from the boards that the page fetched to be watched.
#include <cstring>

#include "platform/platform.h"
#include "platform/web/page_calls.h"

namespace {

constexpr const char* ProgramPath = "frosto.wasm";

}  // namespace

namespace platform {

bool readFile(const char* path, std::vector<std::uint8_t>& bytes, std::size_t maxBytes) {
    if (path == nullptr) return false;
    const double size = frostoFileSize(path);
    if (size <= 0 || size > static_cast<double>(maxBytes)) return false;
    bytes.resize(static_cast<std::size_t>(size));
    frostoCopyFile(path, bytes.data());
    return true;
}

std::size_t executablePath(char* buffer, std::size_t capacity) {
    const std::size_t length = std::strlen(ProgramPath);
    if (buffer == nullptr || length + 1 > capacity) return 0;
    std::memcpy(buffer, ProgramPath, length + 1);
    return length;
}

}  // namespace platform
