// The flood guards' buckets in the database, one a client, shared by every process
// on it: one of the forms, one of the pages read.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace service {

class SqlPool;

class RateBuckets {
public:
    explicit RateBuckets(SqlPool& pool) : pool_(pool) {}

    // Whether the client may send one more form at `nowMs` (milliseconds since 1970):
    // each client may send `perMinute` a minute, in bursts of up to that many, counted
    // over every process on the database. Counts it if so.
    bool takeFormToken(std::string_view client, unsigned perMinute, std::int64_t nowMs);
    // The same allowance for the pages, told in arrears: takes the `taken` pages the client
    // was served at `nowMs` and gives back what is left, which may be below nothing.
    double takeReadTokens(std::string_view client, unsigned perMinute, unsigned taken, std::int64_t nowMs);

private:
    struct Buckets {
        // With `refuseShort`, a take larger than what is left is refused and leaves the bucket as it was.
        Buckets(const std::string& table, bool refuseShort);
        // Both statements write in only the table's name; every value is bound.
        const std::string take;
        const std::string cleanup;
        std::atomic<unsigned> takesSinceCleanup = 0;
    };
    // Takes `taken` tokens from the client's bucket: what is left then, none when refused.
    std::optional<double> takeTokens(Buckets& buckets, std::string_view client, unsigned perMinute,
                                     unsigned taken, std::int64_t nowMs);

    SqlPool& pool_;
    Buckets forms_{"form_buckets", true};
    // What was taken was served, so it is counted whatever is left: the bucket may go below nothing.
    Buckets reads_{"read_buckets", false};
};

}  // namespace service
