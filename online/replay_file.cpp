#include "online/replay_file.h"

#include "online/protocol/form_text.h"
#include "platform/platform.h"

std::vector<std::uint8_t> packReplay(const Replay& replay) {
    return platform::compressBytes(encodeReplay(replay));
}

bool unpackReplay(const std::uint8_t* file, std::size_t size, Replay& replay, std::string& error) {
    if (size > MaxReplayFileBytes) {
        error = "the replay file is larger than allowed";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (!platform::inflateBytes(file, size, MaxReplayBytes, bytes)) {
        error = "the replay file is damaged or inflates past its bound";
        return false;
    }
    return decodeReplay(bytes.data(), bytes.size(), replay, error);
}

std::string replayFormValue(const Replay& replay) {
    return encodeFormBytes(packReplay(replay));
}

bool readReplayFormValue(std::string_view value, Replay& replay, std::string& error) {
    std::vector<std::uint8_t> file;
    if (!decodeFormBytes(value, MaxReplayFileBytes, file)) {
        error = "the replay field is no form text of a replay file";
        return false;
    }
    return unpackReplay(file.data(), file.size(), replay, error);
}
