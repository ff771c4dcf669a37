// The bonus competition counts people, not addresses: the many addresses one
// mailbox can have are one recruit, and an unconfirmed address is none.
#include <gtest/gtest.h>

#include "service/members/member_rules.h"
#include "service/tests/service_test_support.h"

namespace service {

namespace {

using namespace servicetest;

TEST(BonusCountTest, TwentyFiveAddressesOfOneMailboxGiveOnePoint) {
    SqliteDatabase database;
    const auto storage = openStorage(database.address());
    const auto recruiter =
        storage->addMember("Tipsare@example.se", "tipsare@example.se", "hash", std::nullopt, 0);
    for (int i = 1; i <= 25; ++i) {
        const std::string email = "Farm+" + std::to_string(i) + "@example.se";
        storage->addMember(email, emailKey(email), "hash", recruiter, 10);
    }
    // Another mailbox that never confirmed its address.
    storage->addMember("ny@example.se", "ny@example.se", "hash", recruiter, 10, false);
    const auto standings = storage->topRecruiters(0, 100, 10);
    ASSERT_EQ(standings.size(), 1u);
    EXPECT_EQ(standings[0].value, 1);
}

TEST(BonusCountTest, AMailboxIsTheAddressInLowerCaseWithoutTheTagOfItsName) {
    EXPECT_EQ(mailboxKey("Anna+Frosto@Example.se"), "anna@example.se");
    EXPECT_EQ(mailboxKey("anna@example.se"), "anna@example.se");
    EXPECT_EQ(mailboxKey("a+b+c@example.se"), "a@example.se");
}

}  // namespace

}  // namespace service
