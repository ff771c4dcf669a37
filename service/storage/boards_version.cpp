/*
 * Keeps the version in the database and reads it through version_, which asks with the query
 * below. A move adds one inside the UPDATE itself, so moves made side by side are all counted.
 */
#include "service/storage/boards_version.h"

#include <stdexcept>

#include "service/storage/sql_pool.h"

namespace service {

namespace {

constexpr const char* MoveBoards = "UPDATE boards_version SET version = version + 1";

}  // namespace

BoardsVersion::BoardsVersion(SqlPool& pool)
    : pool_(pool), version_(BoardsVersionAskedEvery, [this] {
          const auto rows = pool_.run("SELECT version FROM boards_version");
          if (rows.empty()) throw std::runtime_error("the boards' version is missing");
          return rows[0].number("version");
      }) {}

void BoardsVersion::move() {
    pool_.run(MoveBoards);
    version_.moved();
}

// Leaves version_ alone, because other connections cannot see the new number before the commit.
void BoardsVersion::move(SqlConnection& connection) {
    connection.run(MoveBoards);
}

}  // namespace service
