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
    constexpr std::int64_t Limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = std::min(value * 10 + (*text - '0'), Limit);
    }
    if (negative) return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(std::min(value, Limit - 1));
}

void parseReply(char* text, ScoreRecord& record) {
    const char* trimmed = trim(text);
    record.status = leadingInteger(trimmed);
    const char* lineFeed = std::strchr(trimmed, '\n');
    record.versionGameId = lineFeed ? leadingInteger(lineFeed + 1) : 0;
    std::snprintf(record.message, sizeof record.message, "%.*s", static_cast<int>(MessageLength), trimmed);
}
