/*
 * Lends out idle connections and opens a new one when none is idle, with no upper limit; the mutex
 * guards only the idle list.
 */
#include "service/storage/sql_pool.h"

namespace service {

SqlPool::Lease::Lease(SqlPool& pool) : pool_(pool) {
    {
        const std::lock_guard lock(pool_.mutex_);
        if (!pool_.idle_.empty()) {
            connection_ = std::move(pool_.idle_.back());
            pool_.idle_.pop_back();
        }
    }
    // Connecting happens after the lock is released, so a slow connect does not hold up other
    // leases.
    if (!connection_) connection_ = pool_.connect_();
}

SqlPool::Lease::~Lease() {
    // A lost connection is not put back; it closes with the lease.
    if (!connection_->usable()) return;
    const std::lock_guard lock(pool_.mutex_);
    pool_.idle_.push_back(std::move(connection_));
}

std::vector<SqlRow> SqlPool::run(const std::string& sql, const std::vector<SqlValue>& parameters) {
    Lease connection(*this);
    return (*connection).run(sql, parameters);
}

void SqlPool::hold(SqlConnection& connection, AdvisoryLock lock) {
    if (connection.dialect() == SqlDialect::Postgres)
        connection.run("SELECT pg_advisory_xact_lock(" + sqlText(static_cast<std::int64_t>(lock)) + ")");
}

}  // namespace service
