// The storage on an SQL database (SQLite or PostgreSQL), with a pool of
// connections so that requests served side by side do not wait for each other.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "service/storage/shared_version.h"
#include "service/storage/sql_connection.h"
#include "service/storage/storage.h"

namespace service {

// How old the boards' version may be when a page is rendered by it: a board changed
// through another process shows after at most this long (and one question).
constexpr std::chrono::seconds BoardsVersionAskedEvery{1};

using SqlConnector = std::function<std::unique_ptr<SqlConnection>()>;

class SqlStorage final : public Storage {
public:
    // Connects once and creates or upgrades the schema; throws when it cannot.
    explicit SqlStorage(SqlConnector connect);

    std::optional<Member> findMember(std::string_view emailKey) override;
    using Storage::addMember;
    std::optional<std::int64_t> addMember(std::string_view email, std::string_view emailKey,
                                          std::string_view passwordHash,
                                          std::optional<std::int64_t> recruiterId, std::int64_t joinedAt,
                                          bool confirmed) override;
    std::optional<Member> memberById(std::int64_t memberId) override;
    void setPasswordHash(std::int64_t memberId, std::string_view passwordHash) override;
    std::vector<RecordedScore> scoresOf(std::int64_t memberId, std::size_t limit) override;
    void endMembership(std::int64_t memberId) override;
    void addConfirmation(std::int64_t memberId, std::string_view tokenHash, std::int64_t expiresAt,
                         std::string_view passwordHash) override;
    std::optional<std::int64_t> useConfirmation(std::string_view tokenHash, std::int64_t now) override;
    MailedLink confirmationLink(std::string_view tokenHash, std::int64_t now) override;
    void addSession(std::string_view nameHash, std::int64_t memberId, std::int64_t expiresAt,
                    std::int64_t now) override;
    std::optional<Member> sessionMember(std::string_view nameHash, std::int64_t now) override;
    void endSessions(std::int64_t memberId) override;
    bool recordScore(const RecordedScore& score, const ScoreReplay& replay) override;
    void keepSuspectForm(const SuspectForm& form) override;
    std::vector<SuspectForm> suspectForms(std::size_t limit) override;
    void addPasswordReset(std::int64_t memberId, std::string_view tokenHash, std::int64_t expiresAt) override;
    std::optional<std::int64_t> usePasswordReset(std::string_view tokenHash, std::int64_t now) override;
    MailedLink passwordResetLink(std::string_view tokenHash, std::int64_t now) override;
    std::vector<Standing> bestScores(std::int64_t from, std::int64_t to, std::size_t limit,
                                     bool withUnverified) override;
    std::vector<Standing> allTimeBests(std::size_t limit, bool withUnverified) override;
    std::optional<std::string> scoreReplay(std::int64_t id) override;
    bool replayOfAnotherMember(std::string_view replayKey, std::int64_t memberId) override;
    std::vector<Standing> topRecruiters(std::int64_t from, std::int64_t to, std::size_t limit) override;
    // Moves made through this storage at once, those of other processes within BoardsVersionAskedEvery.
    std::int64_t boardsVersion() override;
    std::string lastingValue(std::string_view name, std::string_view initial) override;
    bool queueMail(const QueuedMail& mail, std::string_view recipientKey, std::string_view client,
                   const MailCaps& caps, std::int64_t now) override;
    std::optional<QueuedMail> claimMail(std::int64_t now, std::int64_t claimedUntil) override;
    void mailSent(std::int64_t id, std::int64_t now) override;
    void mailFailed(std::int64_t id, std::int64_t nextAttemptAt, bool giveUp) override;
    std::int64_t mailsWaiting() override;
    bool takeFormToken(std::string_view client, unsigned perMinute, std::int64_t nowMs) override;
    double takeReadTokens(std::string_view client, unsigned perMinute, unsigned taken,
                          std::int64_t nowMs) override;

private:
    class Lease;
    std::vector<SqlRow> run(const std::string& sql, const std::vector<SqlValue>& parameters = {});
    void upgradeSchema(SqlConnection& connection);
    // Moves the boards' version outside a transaction; one inside moves it with MoveBoards
    // and tells boardsVersion_ once it is committed.
    void moveBoards();
    // Runs `work` on one connection in a transaction that writes (SQLite's immediate
    // one), committed when it returns, rolled back when it throws.
    template <typename Work>
    auto inTransaction(Work work);
    // A flood guard's buckets in the database, one a client, shared by every process on it.
    struct TokenBuckets {
        // With `refuseShort`, a take larger than what is left is refused and leaves the bucket as it was.
        TokenBuckets(const std::string& table, bool refuseShort);
        // Both statements write in only the table's name; every value is bound.
        const std::string take;
        const std::string cleanup;
        std::atomic<unsigned> takesSinceCleanup = 0;
    };
    // Takes `taken` tokens from the client's bucket: what is left then, none when refused.
    std::optional<double> takeTokens(TokenBuckets& buckets, std::string_view client, unsigned perMinute,
                                     unsigned taken, std::int64_t nowMs);

    SqlConnector connect_;
    std::mutex mutex_;
    TokenBuckets formBuckets_{"form_buckets", true};
    // What was taken was served, so it is counted whatever is left: the bucket may go below nothing.
    TokenBuckets readBuckets_{"read_buckets", false};
    std::vector<std::unique_ptr<SqlConnection>> idle_;
    SharedVersion boardsVersion_;
};

// The storage named by FROSTO_SERVICE_DATABASE: a postgresql:// address, or the
// path of an SQLite file.
std::unique_ptr<Storage> openStorage(const std::string& database);

}  // namespace service
