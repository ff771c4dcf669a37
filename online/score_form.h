// The body of the score form: f1 to fb in their fixed order, every value but the
// game id scrambled.
#pragma once

#include <cstddef>

#include "online/score_record.h"

// Each value is bounded, so the whole body is always shorter than this.
constexpr std::size_t MaxScoreFormLength = 1024;

// Builds the body into `body` (at least MaxScoreFormLength + 1 bytes), using `work`
// for each value in turn. Takes three to four seconds (the speed probe).
void buildScoreForm(const ScoreRecord& record, char* body, char* work, std::size_t workCapacity);
