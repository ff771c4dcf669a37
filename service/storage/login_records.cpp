/*
 * Keeps the records that slow down password guessing, each method in one or two SQL statements. An
 * attempt is written before it is counted, and its id then bounds the count, so logins running
 * side by side each get their own place in the order.
 */
#include "service/storage/login_records.h"

#include "service/storage/sql_pool.h"

namespace service {

std::int64_t LoginRecords::addLoginAttempt(std::string_view emailKey, std::int64_t now) {
    return pool_
        .run("INSERT INTO login_attempts (email_key, tried_at) VALUES ($1, $2) RETURNING id",
             {std::string(emailKey), sqlText(now)})
        .at(0)
        .number("id");
}

// Attempt `upTo` is itself counted. With ids 5, 7 and 9 in the time window, `upTo` 7 gives 2,
// whatever is added later.
std::int64_t LoginRecords::loginAttempts(std::string_view emailKey, std::int64_t since, std::int64_t upTo) {
    return pool_
        .run(
            "SELECT COUNT(*) AS attempts FROM login_attempts WHERE email_key = $1 AND tried_at >= $2"
            " AND id <= $3",
            {std::string(emailKey), sqlText(since), sqlText(upTo)})
        .at(0)
        .number("attempts");
}

void LoginRecords::forgetLoginAttempt(std::int64_t attempt) {
    pool_.run("DELETE FROM login_attempts WHERE id = $1", {sqlText(attempt)});
}

void LoginRecords::forgetLoginAttemptsBefore(std::int64_t before) {
    pool_.run("DELETE FROM login_attempts WHERE tried_at < $1", {sqlText(before)});
}

// There is one row for a member and client, and each login renews its time, so a client in regular
// use outlives the delete below.
void LoginRecords::rememberLoginAddress(std::int64_t memberId, std::string_view client, std::int64_t now,
                                        std::int64_t before) {
    pool_.run(
        "INSERT INTO login_addresses (member_id, client, last_at) VALUES ($1, $2, $3)"
        " ON CONFLICT (member_id, client) DO UPDATE SET last_at = excluded.last_at",
        {sqlText(memberId), std::string(client), sqlText(now)});
    pool_.run("DELETE FROM login_addresses WHERE last_at < $1", {sqlText(before)});
}

bool LoginRecords::isLoginAddress(std::int64_t memberId, std::string_view client, std::int64_t since) {
    return !pool_
                .run(
                    "SELECT 1 AS known FROM login_addresses WHERE member_id = $1 AND client = $2"
                    " AND last_at >= $3",
                    {sqlText(memberId), std::string(client), sqlText(since)})
                .empty();
}

// Test and mark are one UPDATE: of two callers at once, the second finds the new time, matches no
// row and gets false. A null time means the member was never told.
bool LoginRecords::markGuessingTold(std::int64_t memberId, std::int64_t now, std::int64_t since) {
    return !pool_
                .run(
                    "UPDATE members SET guessing_told_at = $1 WHERE id = $2"
                    " AND (guessing_told_at IS NULL OR guessing_told_at < $3) RETURNING id",
                    {sqlText(now), sqlText(memberId), sqlText(since)})
                .empty();
}

}  // namespace service
