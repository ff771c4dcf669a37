// Reads a score form as the game sends it: the fields f1 to fb, each once, every
// value but the game id in its scrambled form, and the replay in fc, once if at
// all. Any bytes may arrive here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/field_scrambler.h"
#include "protocol/score_protocol.h"
#include "service/storage/storage.h"

namespace service {

// The largest body a score form can be; the game's are under a kilobyte, and
// the replay's field at most MaxReplayFieldLength more.
constexpr std::size_t MaxScoreFormBody = MaxFormBodyOnTheWire;

struct ScoreForm {
    std::string email;     // the bytes typed into the game, Windows-1252
    std::string password;  // likewise
    GameReport report;
    // The replay file sent in fc; none from a game that sends no replay.
    std::optional<std::vector<std::uint8_t>> replayFile;
    // Empty when the fields agree with each other, otherwise what disagrees.
    std::string disagreement;
};

// The form, or nothing with `problem` saying why it is not a score form (a field
// missing, repeated, unknown, too long or not hexadecimal; a replay field that
// is not form text; a value that is not a number where one belongs; a
// different game or scramble key).
std::optional<ScoreForm> readScoreForm(std::string_view body, const ScrambleKey& key, std::string& problem);

}  // namespace service
