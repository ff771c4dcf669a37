/*
 * Picks the database engine from the address and builds the subject stores on one shared pool. The
 * StorageDatabase base is constructed first, so the schema is up to date before a store's
 * constructor runs.
 */
#include "service/storage/storage.h"

#include "service/storage/boards_version.h"
#include "service/storage/postgres_connection.h"
#include "service/storage/schema.h"
#include "service/storage/sql_pool.h"
#include "service/storage/sqlite_connection.h"

namespace service {

StorageDatabase::StorageDatabase(std::unique_ptr<SqlPool> pool)
    : connections_(std::move(pool)), boardsVersion_(std::make_unique<BoardsVersion>(*connections_)) {
    // The lease lasts until the constructor's end, so the stores are built after it is released.
    SqlPool::Lease connection(*connections_);
    upgradeSchema(*connection);
}

StorageDatabase::~StorageDatabase() = default;

Storage::Storage(std::unique_ptr<SqlPool> pool)
    : StorageDatabase(std::move(pool)),
      MemberStore(*connections_, *boardsVersion_),
      ScoreStore(*connections_, *boardsVersion_),
      MailStore(*connections_),
      RateBuckets(*connections_),
      LastingValues(*connections_),
      LoginRecords(*connections_),
      Heartbeat(*connections_) {}

std::unique_ptr<Storage> openStorage(const std::string& database) {
    // The prefix match is case-sensitive, and whatever fails it is taken as an SQLite path. Each
    // lambda holds its own copy of the address, valid after this function returns.
    if (database.starts_with("postgresql://") || database.starts_with("postgres://"))
        return std::make_unique<Storage>(
            std::make_unique<SqlPool>([database] { return openPostgresConnection(database); }));
    return std::make_unique<Storage>(
        std::make_unique<SqlPool>([database] { return openSqliteConnection(database); }));
}

}  // namespace service
