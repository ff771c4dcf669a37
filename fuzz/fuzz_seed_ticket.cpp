// Any bytes as a seed ticket, as the game and the service read one: what parses
// is within its bound and is exactly the ticket its parts make.
#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/seed_ticket.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SeedTicket ticket;
    if (!parseSeedTicket(text, ticket)) return 0;
    if (text.size() > MaxSeedTicketLength) __builtin_trap();
    const std::string again = "t1." + std::to_string(ticket.seed) + "." + std::to_string(ticket.dealtAt);
    if (ticket.signedText != again || ticket.signature.size() != SeedTicketSignatureLength) __builtin_trap();
    if (std::string(ticket.signedText) + "." + std::string(ticket.signature) != text) __builtin_trap();
    return 0;
}
