// The service makes and upgrades its own schema: a database from an earlier
// version gets the steps it lacks, one from a newer version is refused.
#include <gtest/gtest.h>

#include "service/sqlite_connection.h"
#include "service/tests/service_test_support.h"

namespace service {

namespace {

using namespace servicetest;

TEST(StorageSchemaTest, AnOlderDatabaseIsUpgradedAndKeepsItsMembers) {
    SqliteDatabase database;
    ASSERT_TRUE(
        openStorage(database.address())->addMember("a@example.se", "a@example.se", "hash", std::nullopt, 0));
    {
        // As the version before the service's lasting values came.
        const auto connection = openSqliteConnection(database.address());
        connection->run("DROP TABLE lasting_values", {});
        connection->run("UPDATE schema_version SET version = version - 1", {});
    }
    const auto storage = openStorage(database.address());
    EXPECT_EQ(storage->lastingValue("competition_start", "2025-01-01"), "2025-01-01");
    EXPECT_TRUE(storage->findMember("a@example.se").has_value());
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

}  // namespace service
