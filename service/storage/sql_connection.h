// One connection to the database, as the storage sees it: statements with $1,
// $2, ... parameters, every value passed and returned as text (or null).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace service {

using SqlValue = std::optional<std::string>;

// One row of a statement's answer, its values found by the names of their columns.
class SqlRow {
public:
    using Columns = std::shared_ptr<const std::vector<std::string>>;
    SqlRow(Columns columns, std::vector<SqlValue> values)
        : columns_(std::move(columns)), values_(std::move(values)) {}

    // Each throws std::runtime_error when the statement has no such column.
    const SqlValue& operator[](std::string_view column) const;
    // Throws std::runtime_error when the value is null.
    std::int64_t number(std::string_view column) const;
    // Null reads as empty.
    std::string text(std::string_view column) const { return (*this)[column].value_or(""); }
    bool isNull(std::string_view column) const { return !(*this)[column]; }

    const std::vector<SqlValue>& values() const { return values_; }

private:
    Columns columns_;
    std::vector<SqlValue> values_;
};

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

// A number as the database is given it.
inline std::string sqlText(std::int64_t value) {
    return std::to_string(value);
}

}  // namespace service
