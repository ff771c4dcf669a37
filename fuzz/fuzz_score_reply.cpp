// Any bytes as the score service's reply, as the submission reads it: at most
// 16383 bytes ended after the bytes read.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "online/score_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t ReadLimit = 16383;
    const std::size_t length = std::min(size, ReadLimit);
    std::vector<char> reply(length + 1);
    std::memcpy(reply.data(), data, length);
    reply[length] = '\0';
    ScoreRecord record;
    parseReply(reply.data(), record);
    if (std::strlen(record.message) >= sizeof record.message) __builtin_trap();
    return 0;
}
