// The seed the service deals to a game as it starts: the game asks for it with
// GET SeedTicketPath (no body, no parameters) and the service answers 200,
// text/plain, with the ticket alone, no line end:
//   t1.<seed>.<dealt>.<sig>
// seed is the butterflies' seed (unsigned 32-bit, decimal), dealt the moment it
// was dealt (Unix seconds, decimal) and sig 64 lower-case hexadecimal digits, an
// HMAC-SHA-256 of "t1.<seed>.<dealt>" under a key only the service holds. The
// game plays on the seed and sends the ticket back in its replay; the service
// checks the signature and takes each ticket once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr char SeedTicketPath[] = "/biljett/";

// No ticket the service deals is longer; the game keeps and sends back none that is.
constexpr std::size_t MaxSeedTicketLength = 128;
constexpr std::size_t SeedTicketSignatureLength = 64;

struct SeedTicket {
    std::uint32_t seed = 0;
    std::int64_t dealtAt = 0;  // Unix seconds
    // Both point into the text parsed: what the signature covers, "t1.<seed>.<dealt>", and the signature.
    std::string_view signedText;
    std::string_view signature;
};

// True when `text` is exactly one ticket of that shape: "t1.", decimal digits
// without a leading zero for the seed (within 32 bits) and for the moment
// (at most 12 digits), and 64 lower-case hexadecimal digits, in at most
// MaxSeedTicketLength bytes. Says nothing of whether the signature is good.
bool parseSeedTicket(std::string_view text, SeedTicket& ticket);
