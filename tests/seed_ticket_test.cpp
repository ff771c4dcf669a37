// The seed ticket as the game and the service read it: exactly one ticket of its
// shape, and nothing else.
#include <gtest/gtest.h>

#include <string>

#include "protocol/seed_ticket.h"

namespace {

// Four runs of the sixteen lower-case hex digits make 64 characters, the one signature length the
// tests below accept.
const std::string Signature = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// 4294967295 is the largest 32-bit value. The signed text stops before the last dot, so neither
// that dot nor the signature is part of it.
TEST(SeedTicket, ReadsTheSeedTheMomentAndWhatIsSigned) {
    const std::string text = "t1.4294967295.1800000000." + Signature;
    SeedTicket ticket;
    ASSERT_TRUE(parseSeedTicket(text, ticket));
    EXPECT_EQ(ticket.seed, 4294967295u);
    EXPECT_EQ(ticket.dealtAt, 1800000000);
    EXPECT_EQ(ticket.signedText, "t1.4294967295.1800000000");
    EXPECT_EQ(ticket.signature, Signature);
    // A lone 0 is a valid seed and a valid moment, while 05 is refused below. The ticket is
    // reused, so the old seed must be overwritten.
    ASSERT_TRUE(parseSeedTicket("t1.0.0." + Signature, ticket));
    EXPECT_EQ(ticket.seed, 0u);
}

TEST(SeedTicket, RefusesEverythingButOneTicket) {
    // The nul case gives its length, 17, because a string built from the bare literal would end
    // after "t1.5".
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"another version", "t2.5.1800000000." + Signature},
        {"no signature", "t1.5.1800000000"},
        {"no signature after the dot", "t1.5.1800000000."},
        {"signature one short", "t1.5.1800000000." + Signature.substr(1)},
        {"signature one long", "t1.5.1800000000." + Signature + "0"},
        {"upper-case signature",
         "t1.5.1800000000.0123456789ABCDEF0123456789abcdef0123456789abcdef0123456789abcdef"},
        {"seed past 32 bits", "t1.4294967296.1800000000." + Signature},
        {"seed of eleven digits", "t1.00000000001.1800000000." + Signature},
        {"leading zero", "t1.05.1800000000." + Signature},
        {"empty seed", "t1..1800000000." + Signature},
        {"signed seed", "t1.-5.1800000000." + Signature},
        {"moment of thirteen digits", "t1.5.1000000000000." + Signature},
        {"space", "t1.5. 1800000000." + Signature},
        {"line end", "t1.5.1800000000." + Signature + "\n"},
        {"nul inside", std::string("t1.5\0.1800000000.", 17) + Signature},
        {"past the bound", "t1.5.1800000000." + Signature + std::string(100, 'a')},
    };
    // Each case starts from a fresh ticket, and its label names the one that failed.
    for (const auto& c : cases) {
        SeedTicket ticket;
        EXPECT_FALSE(parseSeedTicket(c.text, ticket)) << c.what;
    }
}

}  // namespace
