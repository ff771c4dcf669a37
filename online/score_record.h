// The one score submission of the run: who sends it, what is sent, and the
// outcome of the last attempt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "protocol/score_protocol.h"

constexpr std::size_t EmailCapacity = MaxEmailLength + 1;  // and the terminator
constexpr std::size_t PasswordCapacity = MaxPasswordLength + 1;
constexpr std::size_t MessageCapacity = 260;  // at most 255 characters are kept
constexpr std::size_t MessageLength = 255;

struct ScoreRecord {
    char email[EmailCapacity] = {};  // kept for the run, shown in the next login dialog
    std::int32_t gameId = GameId;
    char password[PasswordCapacity] = {};  // kept for the run in memory only
    std::int32_t score = 0;                // shown terms; negated by the post when tampered
    std::int32_t elapsedMs = 0;
    std::uint8_t tampered = 0;
    std::string replay;       // the value of fc; empty sends no fc
    std::int32_t status = 0;  // the reply's first number, -1 for a missing library, or an error number
    char message[MessageCapacity] = {};  // goes with status; never shown
    std::int32_t versionGameId = 1;      // the reply's second number; kept when no reply came
    bool answered = false;  // the last attempt's reply was the service's own; only then do its numbers count
};

inline namespace game {
extern ScoreRecord scoreRecord;
}  // namespace game

// What one whole attempt came to; the record's status and message say why.
enum class SubmitResult {
    Accepted,     // the post ran and the status is 0
    NotSent,      // nothing could be sent
    NotAccepted,  // the post ran, and the status is not 0
};

// One whole attempt: open, post, close.
SubmitResult submitScore(ScoreRecord& record);

// Loads the HTTP module if needed and opens the internet handle and the connection.
bool openConnection(ScoreRecord& record);

// Builds and sends the form, reads and parses the reply; true when the status is 0.
bool postScore(ScoreRecord& record);

// Closes the connection handle, then the internet handle.
void closeConnection();

// Stores the module's last error number and text in the record; returns the number.
int takeLastResponseInfo(ScoreRecord& record);
