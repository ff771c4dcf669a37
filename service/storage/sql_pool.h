// The connections to one database, shared by every subject of the storage, so
// that requests served side by side do not wait for each other.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "service/storage/sql_connection.h"

namespace service {

using SqlConnector = std::function<std::unique_ptr<SqlConnection>()>;

// The numbers of PostgreSQL's advisory locks, each one held for a transaction, so that
// work that must not run side by side over every process on the database waits its turn.
// (SQLite's writing transactions wait for each other already.)
enum class AdvisoryLock : std::int64_t {
    SchemaUpgrade = 725001,
    MailQueuing = 725002,
};

class SqlPool {
public:
    explicit SqlPool(SqlConnector connect) : connect_(std::move(connect)) {}

    // A connection taken from the pool, given back when it goes (unless it was lost).
    class Lease {
    public:
        explicit Lease(SqlPool& pool);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        SqlConnection& operator*() { return *connection_; }

    private:
        SqlPool& pool_;
        std::unique_ptr<SqlConnection> connection_;
    };

    // One statement on a connection of the pool.
    std::vector<SqlRow> run(const std::string& sql, const std::vector<SqlValue>& parameters = {});

    // Runs `work` on one connection in a transaction that writes (SQLite's immediate
    // one), committed when it returns, rolled back when it throws.
    template <typename Work>
    auto inTransaction(Work work) {
        Lease lease(*this);
        return inTransaction(*lease, work);
    }
    template <typename Work>
    static auto inTransaction(SqlConnection& connection, Work work) {
        connection.run(connection.dialect() == SqlDialect::Postgres ? "BEGIN" : "BEGIN IMMEDIATE");
        try {
            auto result = work(connection);
            connection.run("COMMIT");
            return result;
        } catch (...) {
            connection.run("ROLLBACK");
            throw;
        }
    }

    // Inside a transaction: waits for whoever holds `lock` in another one, and holds it till the end.
    static void hold(SqlConnection& connection, AdvisoryLock lock);

private:
    SqlConnector connect_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<SqlConnection>> idle_;
};

}  // namespace service
