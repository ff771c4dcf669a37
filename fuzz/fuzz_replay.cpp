// Any bytes as a replay: as its binary form, decoded strictly, and as a replay
// file, inflated within its bound first. What decodes encodes to the same replay.
#include <cstdint>
#include <string>

#include "online/replay_file.h"

namespace {

void checkRoundTrip(const Replay& replay) {
    if (replay.tickCount > MaxReplayTicks) __builtin_trap();
    const std::vector<std::uint8_t> bytes = encodeReplay(replay);
    Replay again;
    std::string error;
    if (!decodeReplay(bytes.data(), bytes.size(), again, error) || !(again == replay)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Replay replay;
    std::string error;
    if (decodeReplay(data, size, replay, error)) checkRoundTrip(replay);
    if (unpackReplay(data, size, replay, error)) checkRoundTrip(replay);
    return 0;
}
