// What an address may be: every name mail allows without quotes, a domain of plain labels,
// and nothing that would need quoting or could break a line of a mail.
#include <gtest/gtest.h>

#include "service/members/member_rules.h"

namespace service {

namespace {

TEST(MemberRulesTest, AnAddressIsTakenAsMailAllowsItAndNothingElse) {
    for (const char* taken : {"o'brien@example.se", "anna.b+tavling@example.se", "a&b@example.se",
                              "x!#$%*/=?^_`{|}~-@mail.example.se", "A@B.SE"})
        EXPECT_TRUE(isPlainEmail(taken)) << taken;
    for (const char* refused :
         {".anna@example.se", "anna.@example.se", "an..na@example.se", "an na@example.se",
          "\"anna\"@example.se", "an(na)@example.se", "an,na@example.se", "a@b@example.se",
          "anna\r\n@example.se", "anna@", "@example.se", "anna@example..se", "anna@.example.se",
          "anna@exa_mple.se", "anna@exa'mple.se"})
        EXPECT_FALSE(isPlainEmail(refused)) << refused;
    EXPECT_TRUE(isPlainEmail(std::string(53, 'a') + "@example.se"));
    EXPECT_FALSE(isPlainEmail(std::string(54, 'a') + "@example.se"))
        << "65 characters, more than the game sends";
}

TEST(MemberRulesTest, AnInternationalisedDomainIsTakenAndGoesToTheRelayInALabels) {
    const struct {
        const char* typed;
        const char* forRelay;  // "" when the address is refused
    } cases[] = {
        {"anna@åäö.se", "anna@xn--4cab6c.se"},
        {"o'brien@räksmörgås.example.se", "o'brien@xn--rksmrgs-5wao1o.example.se"},
        {"anna@xn--4cab6c.se", "anna@xn--4cab6c.se"},  // typed as A-labels, kept so
        {"anna@bücher.de", "anna@xn--bcher-kva.de"},
        {"anna@faß.de", "anna@xn--fa-hia.de"},  // ß is its own letter, not "ss"
        {"anna@åäö..se", ""},
        {"anna@-åäö.se", ""},
        {"anna@å_ä.se", ""},
        {"anna@\xC3.se", ""},          // a UTF-8 sequence cut short
        {"anna@\xE5\xE4\xF6.se", ""},  // Windows-1252, not UTF-8
        {"anna@☃.se", ""},             // a snowman: symbols are no letters of a name
        {"ånna@example.se", ""},       // the name stays as mail allows it unquoted
    };
    for (const auto& c : cases) {
        const bool taken = *c.forRelay != 0;
        EXPECT_EQ(isPlainEmail(c.typed), taken) << c.typed;
        if (taken) {
            EXPECT_EQ(asciiEmail(c.typed), c.forRelay) << c.typed;
        }
    }
    EXPECT_EQ(emailKey("Anna@ÅÄÖ.se"), emailKey("anna@xn--4cab6c.se"));
    // 64 characters, though 67 bytes in UTF-8.
    EXPECT_TRUE(isPlainEmail(std::string(56, 'a') + "@åäö.sea"));
    EXPECT_FALSE(isPlainEmail(std::string(57, 'a') + "@åäö.sea"));
}

}  // namespace

}  // namespace service
