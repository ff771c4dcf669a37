/*
 * Makes and checks seed tickets with an HMAC-SHA-256 over their text. Dealing stores nothing: a
 * ticket carries its own seed, time and signature, and checking signs the text again and compares.
 * Whether a ticket was used before is not decided here.
 */
#include "service/scores/seed_dealer.h"

#include <sodium.h>

#include <stdexcept>

#include "protocol/seed_ticket.h"
#include "service/basics/hex.h"
#include "service/scores/competition.h"

namespace service {

SeedDealer::SeedDealer(const std::string& keyHex) {
    key_.resize(crypto_auth_hmacsha256_KEYBYTES);
    std::size_t length = 0;
    // The length is tested as well because shorter text can be valid hexadecimal: 62 digits decode
    // without error, but to 31 bytes instead of 32.
    if (sodium_hex2bin(reinterpret_cast<unsigned char*>(key_.data()), key_.size(), keyHex.c_str(),
                       keyHex.size(), nullptr, &length, nullptr) != 0 ||
        length != key_.size())
        throw std::runtime_error("the database keeps a seed key that is not one");
}

std::string SeedDealer::newKey() {
    return randomHex(crypto_auth_hmacsha256_KEYBYTES);
}

std::string SeedDealer::sign(std::string_view text) const {
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256(mac, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                           reinterpret_cast<const unsigned char*>(key_.data()));
    return hexText(mac, sizeof mac);
}

std::string SeedDealer::deal(std::int64_t now) const {
    const std::string text = "t1." + std::to_string(randombytes_random()) + "." + std::to_string(now);
    return text + "." + sign(text);
}

std::string SeedDealer::problem(std::string_view text, std::int64_t now, std::int64_t& dealtAt) const {
    SeedTicket ticket;
    if (!parseSeedTicket(text, ticket)) return "the seed's ticket is not one";
    const std::string expected = sign(ticket.signedText);
    // Compares in constant time, so the time taken does not tell how much of a signature matched.
    if (sodium_memcmp(expected.data(), ticket.signature.data(), expected.size()) != 0)
        return "the seed's ticket is not signed by this service";
    // Set before the age test, so a ticket that is too old still gives its moment.
    dealtAt = ticket.dealtAt;
    // With 86400 seconds to a day, a ticket dealt at 100000 has its day end at 172800 and is
    // refused from 183600 on.
    const std::int64_t dayEnds = (ticket.dealtAt / SecondsPerDay + 1) * SecondsPerDay;
    if (now >= dayEnds + TicketGraceSeconds) return "the seed's ticket was dealt too long ago";
    return "";
}

}  // namespace service
