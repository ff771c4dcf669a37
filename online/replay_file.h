// A replay as it leaves the game: its binary form compressed into a file (what
// the service keeps and offers for download), and that file as a form value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "world/replay.h"

// The largest replay file read, and the most its binary form may inflate to: a
// game of MaxReplayTicks with a change of keys every tick stays well inside.
constexpr std::size_t MaxReplayFileBytes = 256 * 1024;
constexpr std::size_t MaxReplayBytes = 4 * 1024 * 1024;

std::vector<std::uint8_t> packReplay(const Replay& replay);

// False, with what is wrong in `error`, unless `file` is a packed replay within the bounds.
bool unpackReplay(const std::uint8_t* file, std::size_t size, Replay& replay, std::string& error);

std::string replayFormValue(const Replay& replay);
bool readReplayFormValue(std::string_view value, Replay& replay, std::string& error);
