/*
 * Turns the raw body of a score form into typed values, or into a problem text. The body is first
 * cut into views by field name, then each value is measured, unscrambled and, where a number
 * belongs, converted; the first failure ends the reading. Fields that are well formed but
 * contradict each other do not fail it: the form comes back with the disagreement noted, for the
 * caller to judge.
 */
#include "service/scores/score_form_reader.h"

#include <array>
#include <limits>

#include "protocol/form_text.h"
#include "protocol/score_protocol.h"
#include "service/basics/whole_number.h"

namespace service {

namespace {

constexpr std::size_t MaxNumberLength = 11;     // "-2147483648"
constexpr std::size_t MaxProcessorLength = 64;  // the game's longest is 17
constexpr std::size_t MaxScoreAndEmailLength = MaxNumberLength + MaxEmailLength;

// Limits for the plain values, in the same order as the field names. A field added to the protocol
// needs its limit here at the same place: a missing one would be zero and refuse any value that is
// not empty.
constexpr std::size_t MaxLengths[ScoreFormFieldCount] = {
    MaxEmailLength,  MaxNumberLength,        MaxPasswordLength,  MaxNumberLength,
    MaxNumberLength, MaxNumberLength,        MaxProcessorLength, MaxNumberLength,
    MaxNumberLength, MaxScoreAndEmailLength, MaxNumberLength};

// Each field's value as sent, by its place in the game's order.
using RawFields = std::array<std::optional<std::string_view>, ScoreFormFieldCount>;

std::optional<std::size_t> fieldIndex(std::string_view name) {
    for (std::size_t i = 0; i < ScoreFormFieldCount; ++i) {
        if (name == ScoreFormFieldNames[i]) return i;
    }
    return std::nullopt;
}

// Cuts the body without copying, so the views are good just as long as the body is. In
// "f1=AB&f2=7" the first round takes "f1=AB" and leaves "f2=7". A trailing & is accepted, but an
// empty field before another is refused, since it has no equals sign. Order does not matter.
bool splitFields(std::string_view body, RawFields& fields, std::optional<std::string_view>& replay,
                 std::string& problem) {
    while (!body.empty()) {
        const std::size_t end = body.find('&');
        const std::string_view field = body.substr(0, end);
        body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
        const std::size_t equals = field.find('=');
        if (equals != std::string_view::npos && field.substr(0, equals) == ReplayFieldName) {
            if (replay) {
                problem = "field fc comes twice";
                return false;
            }
            replay = field.substr(equals + 1);
            continue;
        }
        const auto index = fieldIndex(field.substr(0, equals));
        if (equals == std::string_view::npos || !index) {
            problem = "a field that is not one of f1 to fc";
            return false;
        }
        if (fields[*index]) {
            problem = std::string("field ") + ScoreFormFieldNames[*index] + " comes twice";
            return false;
        }
        fields[*index] = field.substr(equals + 1);
    }
    // With repeats and unknown names refused above, this makes the set complete, which is what
    // lets the caller dereference each raw field unchecked.
    for (std::size_t i = 0; i < ScoreFormFieldCount; ++i) {
        if (!fields[i]) {
            problem = std::string("field ") + ScoreFormFieldNames[i] + " is missing";
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<ScoreForm> readScoreForm(std::string_view body, const ScrambleKey& key, std::string& problem) {
    if (body.size() > MaxScoreFormBody) {
        problem = "the form is longer than any score form";
        return std::nullopt;
    }
    RawFields raw;
    std::optional<std::string_view> replay;
    if (!splitFields(body, raw, replay, problem)) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> replayFile;
    if (replay) {
        replayFile.emplace();
        if (replay->size() > MaxReplayFieldLength ||
            !decodeFormBytes(*replay, MaxReplayFieldLength, *replayFile)) {
            problem = "field fc is not the form text of a replay";
            return std::nullopt;
        }
    }

    std::array<std::string, ScoreFormFieldCount> values;
    for (std::size_t i = 0; i < ScoreFormFieldCount; ++i) {
        const std::string_view sent = *raw[i];
        const bool scrambled = i != 1;  // the game id is sent as it is
        // A scrambled value takes two hexadecimal digits per byte, so a number of at most 11
        // characters may be 22 long as sent. Measuring first keeps oversized values from being
        // unscrambled.
        if (sent.size() > (scrambled ? 2 : 1) * MaxLengths[i]) {
            problem = std::string("field ") + ScoreFormFieldNames[i] + " is too long";
            return std::nullopt;
        }
        auto value = scrambled ? unscramble(key, sent) : std::optional<std::string>(sent);
        if (!value) {
            problem = std::string("field ") + ScoreFormFieldNames[i] + " is not hexadecimal";
            return std::nullopt;
        }
        values[i] = std::move(*value);
    }
    // Compared as text, so an id written with a leading zero is refused too.
    if (values[1] != std::to_string(GameId)) {
        problem = "the form is not from this game";
        return std::nullopt;
    }

    const auto score = wholeNumber<std::int32_t>(values[3]);
    const auto elapsed = wholeNumber<std::int32_t>(values[4]);
    const auto speed = wholeNumber<std::int32_t>(values[5]);
    const auto fingerprint = wholeNumber<std::uint32_t>(values[7]);
    const auto byteCount = wholeNumber<std::uint32_t>(values[8]);
    const auto byteSum = wholeNumber<std::int32_t>(values[10]);
    if (!score || !elapsed || !speed || !fingerprint || !byteCount || !byteSum) {
        // What a form scrambled with another key looks like.
        problem = "a number field does not hold a number";
        return std::nullopt;
    }

    // Bytes above 127 are refused whether char is signed or not: they come out either below the
    // space or above the tilde.
    for (const char c : values[6]) {
        if (c < ' ' || c > '~') {
            problem = "the processor description is not plain text";
            return std::nullopt;
        }
    }

    ScoreForm form;
    form.email = values[0];
    form.password = values[2];
    form.report = {*score, *elapsed, *speed, values[6], *fingerprint, *byteCount};
    form.replayFile = std::move(replayFile);
    // Compares the text as sent, so a score of 150 must appear as "150" directly before the
    // address. When both checks would fail, this one is reported.
    if (values[9] != values[3] + values[0]) {
        form.disagreement = "fa is not the score followed by the e-mail address";
    } else if (*byteSum != static_cast<std::int32_t>(*byteCount + static_cast<std::uint32_t>(*score))) {
        // The sum is taken in unsigned 32 bits, where it wraps instead of overflowing: a byte
        // count of 4294967295 and a score of 10 give 9.
        form.disagreement = "fb is not the byte count plus the score";
    }
    return form;
}

}  // namespace service
