// The browser program has no files. Its one "file" is the program itself: the
// .wasm bytes the page loaded, so that the fingerprint is taken over the build
// the player runs.
#include <emscripten.h>

#include <cstring>

#include "platform/platform.h"

namespace {

constexpr const char* ProgramPath = "frosto.wasm";

}  // namespace

EM_JS(std::size_t, frostoProgramSize, (), { return Module.frostoPage.programBytes().length; });
EM_JS(void, frostoCopyProgram, (std::uint8_t * into),
      { HEAPU8.set(Module.frostoPage.programBytes(), into); });

namespace platform {

bool readFile(const char* path, std::vector<std::uint8_t>& bytes, std::size_t maxBytes) {
    if (path == nullptr || std::strcmp(path, ProgramPath) != 0) return false;
    const std::size_t size = frostoProgramSize();
    if (size == 0 || size > maxBytes) return false;
    bytes.resize(size);
    frostoCopyProgram(bytes.data());
    return true;
}

std::size_t executablePath(char* buffer, std::size_t capacity) {
    const std::size_t length = std::strlen(ProgramPath);
    if (buffer == nullptr || length + 1 > capacity) return 0;
    std::memcpy(buffer, ProgramPath, length + 1);
    return length;
}

}  // namespace platform
