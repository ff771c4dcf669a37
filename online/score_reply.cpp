/*
 * Turns the reply text into fields of the record: the text is trimmed in place, copied as the
 * message, tested for a leading number, then read as one or two integers. Trimming has to come
 * first, since the test looks only at the first character kept.
 */
#include "online/score_reply.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

bool isTrimmed(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool beginsWithNumber(const char* text) {
    if (*text == '-' || *text == '+') ++text;
    return isDigit(*text);
}

char* trim(char* text) {
    while (isTrimmed(*text)) ++text;
    std::size_t length = std::strlen(text);
    while (length > 0 && isTrimmed(text[length - 1])) --length;
    text[length] = '\0';
    return text;
}

}  // namespace

std::int32_t leadingInteger(const char* text) {
    while (isSpace(*text)) ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    // The limit is 2147483648, the magnitude of the smallest 32-bit value. Clamping at each digit
    // keeps the 64-bit sum from overflowing: "-9999999999" gives -2147483648, and without its sign
    // 2147483647.
    constexpr std::int64_t Limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    for (; isDigit(*text); ++text) {
        value = std::min(value * 10 + (*text - '0'), Limit);
    }
    if (negative) return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(std::min(value, Limit - 1));
}

void parseReply(char* text, ScoreRecord& record) {
    const char* trimmed = trim(text);
    std::snprintf(record.message, sizeof record.message, "%.*s", static_cast<int>(MessageLength), trimmed);
    record.answered = beginsWithNumber(trimmed);
    if (!record.answered) {
        record.status = StatusForeignReply;
        return;
    }
    record.status = leadingInteger(trimmed);
    const char* lineFeed = std::strchr(trimmed, '\n');
    // An answer of one line, such as "0", sets the id to 0 instead of keeping an earlier one.
    record.versionGameId = lineFeed ? leadingInteger(lineFeed + 1) : 0;
}
