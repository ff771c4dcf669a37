// The seam's compression in the browser: the browser's own zlib streams
// (CompressionStream's "deflate" is the zlib format), which Node has as well. They
// are asynchronous: the program waits for them as for any other wait.
#include <emscripten.h>

#include <cstdlib>

#include "platform/platform.h"

// clang-format off
// A malloc'ed block of the compressed (or inflated) bytes, their count in `count`;
// null when the stream is damaged, ends early, is followed by anything, or grows
// past `limit`.
EM_ASYNC_JS(std::uint8_t*, frostoZlib,
            (int inflate, const std::uint8_t* data, std::size_t size, std::size_t limit, std::size_t* count), {
    try {
        const coder = inflate ? new DecompressionStream("deflate") : new CompressionStream("deflate");
        const reader = new Blob([HEAPU8.slice(data, data + size)]).stream().pipeThrough(coder).getReader();
        const parts = [];
        let total = 0;
        for (;;) {
            const next = await reader.read();
            if (next.done) break;
            total += next.value.length;
            if (total > limit) {
                reader.cancel();
                return 0;
            }
            parts.push(next.value);
        }
        const out = _malloc(Math.max(total, 1));
        let at = out;
        for (const part of parts) {
            HEAPU8.set(part, at);
            at += part.length;
        }
        HEAPU32[count >> 2] = total;
        return out;
    } catch (problem) {
        return 0;
    }
});
// clang-format on

namespace {

bool transformed(bool inflate, const std::uint8_t* data, std::size_t size, std::size_t limit,
                 std::vector<std::uint8_t>& bytes) {
    std::size_t count = 0;
    std::uint8_t* out = frostoZlib(inflate ? 1 : 0, data, size, limit, &count);
    if (out == nullptr) return false;
    bytes.assign(out, out + count);
    std::free(out);
    return true;
}

}  // namespace

namespace platform {

std::vector<std::uint8_t> compressBytes(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> out;
    if (!transformed(false, bytes.data(), bytes.size(), static_cast<std::size_t>(-1) / 2, out)) return {};
    return out;
}

bool inflateBytes(const std::uint8_t* data, std::size_t size, std::size_t maxBytes,
                  std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    return data != nullptr && transformed(true, data, size, maxBytes, bytes);
}

}  // namespace platform
