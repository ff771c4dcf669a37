#include "service/storage/rate_buckets.h"

#include "service/storage/sql_pool.h"

namespace service {

namespace {

// Takes $3 tokens from the bucket of client $1 at time $4 (in ms): a bucket refills at $2
// a minute up to $2, counted from its last fill.
std::string takeStatement(const std::string& table, bool refuseShort) {
    const std::string full = "CAST($2 AS DOUBLE PRECISION)";
    const std::string take = "CAST($3 AS DOUBLE PRECISION)";
    const std::string refilled =
        table + ".tokens + (excluded.filled_ms - " + table + ".filled_ms) * " + full + " / 60000";
    return "INSERT INTO " + table + " (client, tokens, filled_ms) VALUES ($1, " + full + " - " + take +
           ", $4) ON CONFLICT (client) DO UPDATE SET tokens = (CASE WHEN " + refilled + " > " + full +
           " THEN " + full + " ELSE " + refilled + " END) - " + take + ", filled_ms = excluded.filled_ms" +
           (refuseShort ? " WHERE " + refilled + " >= " + take : "") + " RETURNING tokens";
}

}  // namespace

RateBuckets::Buckets::Buckets(const std::string& table, bool refuseShort)
    : take(takeStatement(table, refuseShort)), cleanup("DELETE FROM " + table + " WHERE filled_ms < $1") {}

std::optional<double> RateBuckets::takeTokens(Buckets& buckets, std::string_view client, unsigned perMinute,
                                              unsigned taken, std::int64_t nowMs) {
    const auto rows =
        pool_.run(buckets.take, {std::string(client), sqlText(perMinute), sqlText(taken), sqlText(nowMs)});
    // Now and then the buckets full again by now are forgotten, so that the table stays small.
    if (++buckets.takesSinceCleanup % 1000 == 0) pool_.run(buckets.cleanup, {sqlText(nowMs - 60000)});
    if (rows.empty()) return std::nullopt;
    return std::stod(rows[0].text("tokens"));
}

bool RateBuckets::takeFormToken(std::string_view client, unsigned perMinute, std::int64_t nowMs) {
    return takeTokens(forms_, client, perMinute, 1, nowMs).has_value();
}

double RateBuckets::takeReadTokens(std::string_view client, unsigned perMinute, unsigned taken,
                                   std::int64_t nowMs) {
    return takeTokens(reads_, client, perMinute, taken, nowMs).value();
}

}  // namespace service
