// The boards' version: a number in the database that every service process moves when
// a board may have changed (a member's best of a day raised, a recruit joined), so
// that each knows when its rendered boards are out of date.
#pragma once

#include <chrono>
#include <cstdint>

#include "service/storage/shared_version.h"

namespace service {

class SqlConnection;
class SqlPool;

// How old the boards' version may be when a page is rendered by it: a board changed
// through another process shows after at most this long (and one question).
constexpr std::chrono::seconds BoardsVersionAskedEvery{1};

class BoardsVersion {
public:
    explicit BoardsVersion(SqlPool& pool);

    // Moves made through this process at once, those of others within BoardsVersionAskedEvery.
    std::int64_t current() { return version_.current(); }
    // Moves the version outside a transaction.
    void move();
    // Moves it inside one; tell moved() once it is committed.
    static void move(SqlConnection& connection);
    void moved() { version_.moved(); }

private:
    SqlPool& pool_;
    SharedVersion version_;
};

}  // namespace service
