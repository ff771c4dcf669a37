// The service makes and upgrades its own schema: a database from an earlier
// version gets the steps it lacks, one from a newer version is refused.
#include <gtest/gtest.h>

#include "service/sqlite_connection.h"
#include "service/tests/service_test_support.h"

namespace {

using namespace servicetest;

TEST(StorageSchemaTest, AnOlderDatabaseIsUpgradedAndKeepsItsMembersAndTheirRecruits) {
    SqliteDatabase database;
    {
        const auto storage = openStorage(database.address());
        const auto recruiter =
            storage->addMember("Tipsare@example.se", "tipsare@example.se", "hash", std::nullopt, 0);
        for (const char* email : {"a+1@example.se", "a+2@example.se", "b@example.se"})
            storage->addMember(email, email, "hash", recruiter, 10);
    }
    {
        // As the version before the service's lasting values and the confirmed addresses came.
        const auto connection = openSqliteConnection(database.address());
        for (const char* undo :
             {"DROP TABLE lasting_values", "DROP TABLE confirmations",
              "ALTER TABLE members DROP COLUMN confirmed_at", "ALTER TABLE members DROP COLUMN mailbox_key",
              "UPDATE schema_version SET version = 6"})
            connection->run(undo, {});
    }
    const auto storage = openStorage(database.address());
    EXPECT_EQ(storage->lastingValue("competition_start", "2025-01-01"), "2025-01-01");
    // Those who joined before addresses were confirmed count as confirmed; two addresses of one mailbox are
    // one recruit.
    const auto member = storage->findMember("a+1@example.se");
    ASSERT_TRUE(member);
    EXPECT_TRUE(member->confirmed);
    const auto recruiters = storage->topRecruiters(0, 100, 10);
    ASSERT_EQ(recruiters.size(), 1u);
    EXPECT_EQ(recruiters[0].email, "Tipsare@example.se");
    EXPECT_EQ(recruiters[0].value, 2);
}

TEST(StorageSchemaTest, ADatabaseOfANewerServiceIsRefused) {
    SqliteDatabase database;
    openStorage(database.address());
    openSqliteConnection(database.address())->run("UPDATE schema_version SET version = 1000", {});
    try {
        openStorage(database.address());
        FAIL() << "a newer schema was taken";
    } catch (const std::runtime_error& problem) {
        EXPECT_STREQ(problem.what(), "the database was made by a newer version of the service");
    }
}

}  // namespace
