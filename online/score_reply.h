// The score service's reply: a status number on the first line and, after the
// first line feed, the version game id.
#pragma once

#include <cstdint>

#include "online/score_record.h"

// The leading integer of `text` as atoi reads it (white space, a sign, digits; 0
// without digits), held at the 32-bit limits instead of overflowing.
std::int32_t leadingInteger(const char* text);

// Trims `text` in place (spaces, tabs, carriage returns and line feeds at both
// ends) and stores its status, version game id and message in the record.
void parseReply(char* text, ScoreRecord& record);
