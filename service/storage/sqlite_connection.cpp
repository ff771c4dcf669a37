/*
 * Runs SQL on one SQLite handle and returns the results as rows of optional text. The constructor
 * opens the handle and configures it through the same run() that callers use. Within one call,
 * run() prepares, binds, steps and finalizes a statement, so none is left open when the destructor
 * closes the handle.
 */
#include "service/storage/sqlite_connection.h"

#include <sqlite3.h>

#include <stdexcept>

namespace service {

namespace {

class SqliteConnection final : public SqlConnection {
public:
    // SQLITE_OPEN_NOMUTEX leaves out SQLite's own lock on the handle, so two threads must not use
    // one object at once.
    explicit SqliteConnection(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // A failed open usually still yields a handle, and the message belongs to it, so it is
            // copied before closing. Closing a null handle does nothing.
            const std::string problem = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw std::runtime_error("cannot open the SQLite database " + path + ": " + problem);
        }
        // Other connections, in this process or another, write too: wait for them.
        sqlite3_busy_timeout(db_, 10000);
        run("PRAGMA journal_mode=WAL", {});
        // SQLite keeps this setting per connection, not in the file, so every new connection turns
        // it on.
        run("PRAGMA foreign_keys=ON", {});
        run("PRAGMA synchronous=NORMAL", {});
    }
    ~SqliteConnection() override { sqlite3_close(db_); }

    std::vector<SqlRow> run(const std::string& sql, const std::vector<SqlValue>& parameters) override {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) !=
            SQLITE_OK)
            fail("prepare");
        // Finalizes on return and on a throw; fail() has copied the error text by then.
        const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> owned(statement, sqlite3_finalize);
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            // Placeholders count from 1, so parameters[0] binds to index 1.
            const int index = static_cast<int>(i + 1);
            const int result =
                parameters[i] ? sqlite3_bind_text(statement, index, parameters[i]->data(),
                                                  static_cast<int>(parameters[i]->size()), SQLITE_TRANSIENT)
                              : sqlite3_bind_null(statement, index);
            if (result != SQLITE_OK) fail("bind");
        }
        const int columnCount = sqlite3_column_count(statement);
        auto columns = std::make_shared<std::vector<std::string>>();
        for (int column = 0; column < columnCount; ++column)
            columns->emplace_back(sqlite3_column_name(statement, column));
        std::vector<SqlRow> rows;
        for (;;) {
            const int step = sqlite3_step(statement);
            if (step == SQLITE_DONE) break;
            if (step != SQLITE_ROW) fail("run");
            std::vector<SqlValue> values;
            for (int column = 0; column < columnCount; ++column) {
                // The text is fetched before its length, because fetching may convert the value:
                // the integer 42 becomes "42", 2 bytes. SQL NULL gives a null pointer and ends as
                // nullopt, distinct from an empty string.
                const auto* text = sqlite3_column_text(statement, column);
                if (text) {
                    values.emplace_back(
                        std::string(reinterpret_cast<const char*>(text),
                                    static_cast<std::size_t>(sqlite3_column_bytes(statement, column))));
                } else {
                    values.emplace_back(std::nullopt);
                }
            }
            rows.emplace_back(columns, std::move(values));
        }
        return rows;
    }

    SqlDialect dialect() const override { return SqlDialect::Sqlite; }
    bool usable() const override { return true; }

private:
    [[noreturn]] void fail(const char* what) {
        throw std::runtime_error(std::string("SQLite could not ") + what +
                                 " a statement: " + sqlite3_errmsg(db_));
    }

    sqlite3* db_ = nullptr;
};

}  // namespace

std::unique_ptr<SqlConnection> openSqliteConnection(const std::string& path) {
    return std::make_unique<SqliteConnection>(path);
}

}  // namespace service
