/*
 * Turns a replay into form text by packing, then encoding, and reads it back by the reverse steps.
 */
#include "online/replay_file.h"

#include "protocol/form_text.h"

std::string replayFormValue(const Replay& replay) {
    return encodeFormBytes(packReplay(replay));
}

bool readReplayFormValue(std::string_view value, Replay& replay, std::string& error) {
    std::vector<std::uint8_t> file;
    // Text that fails here leaves the caller's replay untouched.
    if (!decodeFormBytes(value, MaxReplayFileBytes, file)) {
        error = "the replay field is no form text of a replay file";
        return false;
    }
    return unpackReplay(file.data(), file.size(), replay, error);
}
