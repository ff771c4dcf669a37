// One connection to the database, as the storage sees it: statements with $1,
// $2, ... parameters, every value passed and returned as text (or null).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace service {

using SqlValue = std::optional<std::string>;
using SqlRow = std::vector<SqlValue>;

// The few places where SQLite and PostgreSQL differ.
enum class SqlDialect { Sqlite, Postgres };

class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    // Runs one statement and returns its rows; throws std::runtime_error on failure.
    virtual std::vector<SqlRow> run(const std::string& sql, const std::vector<SqlValue>& parameters = {}) = 0;
    virtual SqlDialect dialect() const = 0;
    // False once the connection is lost, so that it is not used again.
    virtual bool usable() const = 0;
};

}  // namespace service
