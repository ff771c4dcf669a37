// The score service's reply: a status number on the first line and, after the
// first line feed, the version game id.
#pragma once

#include <cstdint>

#include "online/score_record.h"

// The leading integer of `text` as atoi reads it (white space, a sign, digits; 0
// without digits), held at the 32-bit limits instead of overflowing.
std::int32_t leadingInteger(const char* text);

// Trims `text` in place (spaces, tabs, carriage returns and line feeds at both
// ends) and keeps the first 255 characters as the record's message. A text that
// begins with an optional sign and a digit is the service's answer: its status
// and version game id go to the record, and `answered` is set. Any other text
// gives the status StatusForeignReply and leaves the version game id as it was.
void parseReply(char* text, ScoreRecord& record);
