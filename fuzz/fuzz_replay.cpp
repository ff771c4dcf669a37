// Any bytes as a replay file, as the service reads one from a form: inflated
// within its bound and decoded strictly. What decodes encodes to the same replay.
#include <cstdint>
#include <string>

#include "online/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Replay replay;
    std::string error;
    if (!unpackReplay(data, size, replay, error)) return 0;
    if (replay.tickCount > MaxReplayTicks) __builtin_trap();
    const std::vector<std::uint8_t> bytes = encodeReplay(replay);
    Replay again;
    if (!decodeReplay(bytes.data(), bytes.size(), again, error) || !(again == replay)) __builtin_trap();
    return 0;
}
