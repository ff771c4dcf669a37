// The health check's write: one row that every process on the database writes, so
// that an instance whose database takes no write (disk full, read-only) says so.
#pragma once

#include <cstdint>

namespace service {

class SqlPool;

class Heartbeat {
public:
    explicit Heartbeat(SqlPool& pool) : pool_(pool) {}

    // Throws when the database cannot take the write.
    void beat(std::int64_t now);

private:
    SqlPool& pool_;
};

}  // namespace service
