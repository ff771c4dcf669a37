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

}  // namespace

}  // namespace service
