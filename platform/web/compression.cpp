// The seam's compression in the browser: the browser's own zlib streams
// (CompressionStream's "deflate" is the zlib format), which Node has as well. They
// are asynchronous: the program waits for them as for any other wait.
#include <cstdlib>

#include "platform/platform.h"
// The zlib streams are defined here, where the builds without the page find them.
#define FROSTO_DEFINE_STREAM_CALLS
#include "platform/web/page_calls.h"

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
