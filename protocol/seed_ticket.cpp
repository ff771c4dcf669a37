/*
 * Reads a ticket strictly from left to right: takeNumber cuts each number and its dot off the
 * front, and what then remains has to be the signature. The output is filled in only after the
 * last check, so a refused text leaves a default ticket.
 */
#include "protocol/seed_ticket.h"

namespace {

constexpr std::string_view Prefix = "t1.";

// Takes a decimal number without a leading zero up to the next '.'; false past `maxDigits` or `limit`.
bool takeNumber(std::string_view& text, std::size_t maxDigits, std::uint64_t limit, std::uint64_t& value) {
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot > maxDigits) return false;
    if (text[0] == '0' && dot > 1) return false;
    value = 0;
    for (std::size_t i = 0; i < dot; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        // Cannot wrap: the callers allow at most 12 digits, far below 2^64, so the limit can be
        // checked after the loop.
        value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
    }
    if (value > limit) return false;
    text.remove_prefix(dot + 1);
    return true;
}

bool isLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

bool parseSeedTicket(std::string_view text, SeedTicket& ticket) {
    ticket = SeedTicket{};
    if (text.size() > MaxSeedTicketLength || !text.starts_with(Prefix)) return false;
    std::string_view rest = text.substr(Prefix.size());
    std::uint64_t seed = 0;
    std::uint64_t dealtAt = 0;
    if (!takeNumber(rest, 10, UINT32_MAX, seed) || !takeNumber(rest, 12, UINT64_MAX, dealtAt)) return false;
    if (rest.size() != SeedTicketSignatureLength) return false;
    for (const char c : rest)
        if (!isLowerHex(c)) return false;
    ticket.seed = static_cast<std::uint32_t>(seed);
    ticket.dealtAt = static_cast<std::int64_t>(dealtAt);
    // The extra 1 drops the dot before the signature: "t1.7.1700000000." and 64 digits make 80
    // bytes, of which 15 are signed.
    ticket.signedText = text.substr(0, text.size() - rest.size() - 1);
    ticket.signature = rest;
    return true;
}
