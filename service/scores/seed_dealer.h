// Deals the butterflies' seed to a game as it starts: a random seed and the moment,
// signed with a key only the service holds (kept in the database, so every process
// deals and checks alike), as a ticket (protocol/seed_ticket.h). A game played on a
// dealt seed is one the player could not choose, and its ticket counts once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace service {

// A ticket is good until the end of the competition day it was dealt on, with
// the three hours of the longest game the service plays on top, so that a game
// begun before midnight can still be finished and registered; its score counts
// on the day it was dealt, and that day's board is settled by 03:00 the next day.
constexpr std::int64_t TicketGraceSeconds = 3 * 60 * 60;

class SeedDealer {
public:
    // `keyHex`: the signing key, 64 hexadecimal digits (newKey); throws when it is not one.
    explicit SeedDealer(const std::string& keyHex);
    static std::string newKey();

    std::string deal(std::int64_t now) const;

    // Why `ticket` is no good for a game registered at `now`, or empty when it is;
    // `dealtAt` is then the moment it was dealt.
    std::string problem(std::string_view ticket, std::int64_t now, std::int64_t& dealtAt) const;

private:
    std::string sign(std::string_view text) const;
    std::string key_;
};

}  // namespace service
