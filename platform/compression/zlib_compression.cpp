// The seam's compression on zlib, the same on every backend and in the service.
#include <zlib.h>

#include <array>

#include "platform/platform.h"

namespace platform {

std::vector<std::uint8_t> compressBytes(const std::vector<std::uint8_t>& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<std::uint8_t> out(size);
    if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) !=
        Z_OK)
        return {};
    out.resize(size);
    return out;
}

bool inflateBytes(const std::uint8_t* data, std::size_t size, std::size_t maxBytes,
                  std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    std::array<std::uint8_t, 16384> chunk;
    int result = Z_OK;
    // Chunk by chunk, so that a stream that inflates past the bound is refused
    // when it reaches it, not after it has taken the memory.
    while (result == Z_OK) {
        stream.next_out = chunk.data();
        stream.avail_out = chunk.size();
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) break;
        const std::size_t made = chunk.size() - stream.avail_out;
        if (bytes.size() + made > maxBytes) {
            result = Z_BUF_ERROR;
            break;
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + made);
        if (result == Z_OK && made == 0 && stream.avail_in == 0) result = Z_BUF_ERROR;  // ends early
    }
    const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    return whole;
}

}  // namespace platform
