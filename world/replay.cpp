/*
 * Records a game as runs of equal keys, plays them back tick by tick, and turns a replay into
 * bytes and back. Keys pass through keysTheGameReads on their way in, so a run holds only what can
 * steer the penguin. encodeReplay writes the fields in the order decodeReplay takes them, so a
 * change to one needs the same change in the other. packReplay and unpackReplay add compression
 * around the two.
 */
#include "world/replay.h"

#include <cstring>

#include "platform/platform.h"
#include "protocol/fnv1a.h"
#include "protocol/seed_ticket.h"

namespace {

constexpr char Magic[4] = {'F', 'R', 'R', 'P'};
constexpr std::uint8_t FirstFormatVersion = 1;

// Seven bits a byte, the low ones first, with the top bit set while more follow: 300 becomes 0xAC
// 0x02.
void putNumber(std::vector<std::uint8_t>& out, std::uint32_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}

void putFixed(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

class Reader {
public:
    Reader(const std::uint8_t* bytes, std::size_t size) : at_(bytes), end_(bytes + size) {}

    bool byte(std::uint8_t& value) {
        if (at_ == end_) return false;
        value = *at_++;
        return true;
    }
    // Reads what putNumber writes, in at most five bytes. The fifth may fill only bits 28 to 31,
    // so a value above 0x0f there would overflow or ask for a sixth byte.
    bool number(std::uint32_t& value) {
        value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            std::uint8_t b = 0;
            if (!byte(b)) return false;
            if (shift == 28 && b > 0x0f) return false;  // past 32 bits
            value |= static_cast<std::uint32_t>(b & 0x7f) << shift;
            if ((b & 0x80) == 0) return true;
        }
        return false;
    }
    bool fixed(std::uint32_t& value) {
        value = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            std::uint8_t b = 0;
            if (!byte(b)) return false;
            value |= static_cast<std::uint32_t>(b) << shift;
        }
        return true;
    }
    bool atEnd() const { return at_ == end_; }

private:
    const std::uint8_t* at_;
    const std::uint8_t* end_;
};

bool fail(std::string& error, const char* what) {
    error = what;
    return false;
}

// The ticket's length, already read and within its bound, then its bytes.
bool readTicket(Reader& in, std::uint32_t length, std::string& ticket) {
    ticket.resize(length);
    for (char& c : ticket) {
        std::uint8_t b = 0;
        if (!in.byte(b)) return false;
        c = static_cast<char>(b);
    }
    return true;
}

}  // namespace

// Right beats Left and Down beats Up, and space is dropped: Left, Right and Space together give
// Right alone. Applying it twice changes nothing, which lets decodeReplay use it as a test.
std::uint8_t keysTheGameReads(std::uint8_t keys) {
    using namespace ReplayKeys;
    std::uint8_t read = keys & (Left | Right | Up | Down);
    if ((read & Right) != 0) read = static_cast<std::uint8_t>(read & ~Left);
    if ((read & Down) != 0) read = static_cast<std::uint8_t>(read & ~Up);
    return read;
}

void Replay::record(std::uint8_t keys) {
    // A game longer than the bound plays on unrecorded: the service plays no more.
    if (tickCount >= MaxReplayTicks) return;
    // Reduced before the comparison, so that pressing space or a losing opposite key does not
    // split a run.
    keys = keysTheGameReads(keys);
    if (!runs.empty() && runs.back().keys == keys)
        ++runs.back().ticks;
    else
        runs.push_back({keys, 1});
    ++tickCount;
}

// A run of 3 ticks answers three calls, the third of which moves on to the next run. After the
// last run the answer is 0, no key held.
std::uint8_t ReplayCursor::next() {
    if (atEnd()) return 0;
    const std::uint8_t keys = replay_.runs[run_].keys;
    if (++tick_ == replay_.runs[run_].ticks) {
        ++run_;
        tick_ = 0;
    }
    return keys;
}

std::vector<std::uint8_t> encodeReplay(const Replay& replay) {
    std::vector<std::uint8_t> out(Magic, Magic + sizeof Magic);
    out.push_back(ReplayFormatVersion);
    putNumber(out, replay.rulesVersion);
    putFixed(out, replay.seed);
    putNumber(out, static_cast<std::uint32_t>(replay.ticket.size()));
    out.insert(out.end(), replay.ticket.begin(), replay.ticket.end());
    putNumber(out, static_cast<std::uint32_t>(replay.runs.size()));
    for (const KeyRun& run : replay.runs) {
        out.push_back(run.keys);
        // A run lasts at least one tick, so one less is stored and decodeReplay adds it back; runs
        // of up to 128 ticks then need a single count byte.
        putNumber(out, run.ticks - 1);
    }
    putNumber(out, replay.tickCount);
    putFixed(out, replay.endChecksum);
    return out;
}

// On failure the replay keeps what was read so far, so it is usable only when this returns true.
bool decodeReplay(const std::uint8_t* bytes, std::size_t size, Replay& replay, std::string& error) {
    replay = Replay{};
    if (size < sizeof Magic || std::memcmp(bytes, Magic, sizeof Magic) != 0)
        return fail(error, "the magic is missing");
    Reader in(bytes + sizeof Magic, size - sizeof Magic);
    std::uint8_t format = 0;
    if (!in.byte(format)) return fail(error, "the replay ends before its format version");
    if (format < FirstFormatVersion || format > ReplayFormatVersion)
        return fail(error, "the replay's format version is unknown");
    std::uint32_t ticketLength = 0;
    // The first format has no ticket: its length stays 0 and readTicket then takes no bytes.
    if (!in.number(replay.rulesVersion) || !in.fixed(replay.seed) ||
        (format > FirstFormatVersion && !in.number(ticketLength)))
        return fail(error, "the replay ends in its header");
    // Checked before readTicket resizes the string to this length.
    if (ticketLength > MaxSeedTicketLength) return fail(error, "the replay's ticket is longer than allowed");
    if (!readTicket(in, ticketLength, replay.ticket)) return fail(error, "the replay ends in its header");
    SeedTicket ticket;
    // A replay may go without a ticket, but one that is present must parse and carry the replay's
    // own seed.
    if (!replay.ticket.empty() && (!parseSeedTicket(replay.ticket, ticket) || ticket.seed != replay.seed))
        return fail(error, "the replay's ticket is not one for its seed");
    std::uint32_t runCount = 0;
    if (!in.number(runCount)) return fail(error, "the replay ends in its header");
    if (runCount > MaxReplayTicks) return fail(error, "the replay has more runs than ticks allowed");
    std::uint64_t ticks = 0;
    std::uint8_t previousKeys = 0;
    for (std::uint32_t i = 0; i < runCount; ++i) {
        KeyRun run;
        std::uint32_t more = 0;
        if (!in.byte(run.keys) || !in.number(more)) return fail(error, "the replay ends in its runs");
        if ((run.keys & ~ReplayKeys::All) != 0) return fail(error, "a run holds an unknown key");
        // Later formats must store keys already reduced; the first may hold Left and Right
        // together, which is reduced below.
        if (format > FirstFormatVersion && keysTheGameReads(run.keys) != run.keys)
            return fail(error, "a run holds keys the game does not read");
        // One form per game: a run goes on for as long as the keys stay the same.
        if (i > 0 && previousKeys == run.keys) return fail(error, "two runs in a row hold the same keys");
        // Kept as stored, before the reduction, because neighbouring runs of the first format may
        // differ in the file and still reduce to the same keys.
        previousKeys = run.keys;
        run.ticks = more + 1;
        ticks += run.ticks;
        // The largest count would wrap run.ticks to 0 and slip past the sum, so it is refused by
        // itself.
        if (more == UINT32_MAX || ticks > MaxReplayTicks)
            return fail(error, "the replay is longer than allowed");
        // The first version's keys as the game reads them, which may join a run to the one before.
        run.keys = keysTheGameReads(run.keys);
        // Right for 3 ticks, then Left and Right for 2, become one run of 5.
        if (!replay.runs.empty() && replay.runs.back().keys == run.keys)
            replay.runs.back().ticks += run.ticks;
        else
            replay.runs.push_back(run);
    }
    if (!in.number(replay.tickCount) || !in.fixed(replay.endChecksum))
        return fail(error, "the replay ends before its end checksum");
    if (replay.tickCount != ticks) return fail(error, "the replay's tick count disagrees with its runs");
    if (!in.atEnd()) return fail(error, "the replay is followed by other bytes");
    return true;
}

std::vector<std::uint8_t> packReplay(const Replay& replay) {
    return platform::compressBytes(encodeReplay(replay));
}

bool unpackReplay(const std::uint8_t* file, std::size_t size, Replay& replay, std::string& error) {
    if (size > MaxReplayFileBytes) return fail(error, "the replay file is larger than allowed");
    std::vector<std::uint8_t> bytes;
    // The bound applies to the inflated size, which the file's own size says little about.
    if (!platform::inflateBytes(file, size, MaxReplayBytes, bytes))
        return fail(error, "the replay file is damaged or inflates past its bound");
    return decodeReplay(bytes.data(), bytes.size(), replay, error);
}

// Hashes only the first width bytes of each row, so padding up to the stride cannot change the
// result.
std::uint32_t pictureChecksum(const std::uint8_t* pixels, int stride, int width, int height) {
    Fnv1a hash;
    for (int y = 0; y < height; ++y)
        hash.add(pixels + static_cast<std::size_t>(y) * stride, static_cast<std::size_t>(width));
    return hash.hash();
}
