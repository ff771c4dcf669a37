// The body of the score form: f1 to fb in their fixed order, every value but the
// game id scrambled, then the replay in fc.
#pragma once

#include <cstddef>

#include "online/score_record.h"

// Each value is bounded, so f1 to fb are always shorter than this, and the whole
// body with the replay than MaxScoreBodyLength.
constexpr std::size_t MaxScoreFormLength = 1024;
constexpr std::size_t MaxScoreBodyLength = MaxScoreFormLength + 4 + MaxReplayFieldLength;
static_assert(MaxScoreBodyLength <= MaxFormBodyOnTheWire);

// Builds the body into `body` (at least MaxScoreBodyLength + 1 bytes), using `work`
// for each value in turn. Takes three to four seconds (the speed probe). A
// replay always goes with it, whole.
void buildScoreForm(const ScoreRecord& record, char* body, char* work, std::size_t workCapacity);
