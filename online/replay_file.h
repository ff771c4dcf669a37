// A replay as it travels in the score form: its file in form text.
#pragma once

#include <string>
#include <string_view>

#include "world/replay.h"

std::string replayFormValue(const Replay& replay);
bool readReplayFormValue(std::string_view value, Replay& replay, std::string& error);
