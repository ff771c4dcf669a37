#include "online/score_form.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "online/client_fields.h"

namespace {

// The longest value of each field: e-mail and password at their capacities, a
// 32-bit number in decimal (11), the longest processor description (17).
constexpr std::size_t Email = EmailCapacity - 1;
constexpr std::size_t Number = 11;
constexpr std::size_t LongestValues = Email + Number + (PasswordCapacity - 1) + Number + Number + Number +
                                      17 + Number + Number + (Number + Email) + Number;
// Eleven "&fN=" and every value but the game id doubled by the scrambler.
static_assert(11 * 4 + 2 * LongestValues < MaxScoreFormLength);

class FormBody {
public:
    explicit FormBody(char* body) : body_(body) { body_[0] = '\0'; }

    // Appends "name=value", with "&" before every field but the first.
    void add(const char* name, const char* value) {
        const int written = std::snprintf(body_ + length_, MaxScoreBodyLength + 1 - length_, "%s%s=%s",
                                          length_ == 0 ? "" : "&", name, value);
        if (written > 0) length_ = std::min(length_ + static_cast<std::size_t>(written), MaxScoreBodyLength);
    }

private:
    char* body_;
    std::size_t length_ = 0;
};

}  // namespace

void buildScoreForm(const ScoreRecord& record, char* body, char* work, std::size_t workCapacity) {
    FormBody form(body);
    const auto scrambled = [&](const char* name) {
        scrambleField(work, work, workCapacity);
        form.add(name, work);
    };

    std::snprintf(work, workCapacity, "%s", record.email);
    scrambled("f1");
    std::snprintf(work, workCapacity, "%d", record.gameId);
    form.add("f2", work);
    std::snprintf(work, workCapacity, "%s", record.password);
    scrambled("f3");
    std::snprintf(work, workCapacity, "%d", record.score);
    scrambled("f4");
    std::snprintf(work, workCapacity, "%d", record.elapsedMs);
    scrambled("f5");
    std::snprintf(work, workCapacity, "%d", measureSpeed());
    scrambled("f6");
    describeProcessor(work, workCapacity);
    scrambled("f7");
    std::snprintf(work, workCapacity, "%u", fingerprintExecutable());
    scrambled("f8");
    std::snprintf(work, workCapacity, "%u", executableByteCount);
    scrambled("f9");
    std::snprintf(work, workCapacity, "%d%s", record.score, record.email);
    scrambled("fa");
    // A 32-bit sum: the byte count is unsigned, and a tampered (negated) score lowers it.
    std::snprintf(work, workCapacity, "%d",
                  static_cast<std::int32_t>(executableByteCount + static_cast<std::uint32_t>(record.score)));
    scrambled("fb");
    // Never left out: a replay stops at MaxReplayTicks, and the field holds one that
    // long even with its keys changed on every tick.
    if (!record.replay.empty()) form.add(ReplayFieldName, record.replay.c_str());
}
