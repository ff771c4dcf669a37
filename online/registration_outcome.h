// What the login dialog tells the player about an attempt that did not record
// the score: one line, in Swedish, of why.
#pragma once

#include "online/score_record.h"
#include "world/replay.h"

// The line for the attempt in `record`, sent with `replay`; null when the
// score was recorded.
const char* unrecordedReason(const ScoreRecord& record, const Replay& replay);

// Said before the attempt: the replay stopped at its bound, and points made
// after it cannot be shown to be the game's. Null for any other replay.
const char* replayBoundNote(const Replay& replay);
