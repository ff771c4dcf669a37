// Everything the service keeps: members, recorded scores, the forms kept back for
// the operator, password resets and the service's own lasting values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace service {

struct Member {
    std::int64_t id = 0;
    std::string email;  // as the member gave it
    std::string passwordHash;
    bool confirmed = false;  // the address is shown to be the member's, by the link mailed to it
};

// What became of a link mailed to a member, when it is opened.
enum class LinkState { Good, Used, Expired, Superseded, Unknown };
struct MailedLink {
    LinkState state = LinkState::Unknown;
    std::int64_t memberId = 0;  // whose link it is, when it is known
};

// What a score form said about the game that sent it.
struct GameReport {
    std::int32_t score = 0;
    std::int32_t elapsedMs = 0;
    std::int32_t speed = 0;
    std::string processor;
    std::uint32_t fingerprint = 0;
    std::uint32_t byteCount = 0;
};

struct RecordedScore {
    std::int64_t memberId = 0;
    GameReport report;
    std::int64_t recordedAt = 0;  // seconds since 1970, UTC
    // When read back: the level the game reached, as its replay showed it; 0 when not known.
    // (A score is recorded with the level of its ScoreReplay.)
    std::int32_t level = 0;
    bool verified = true;  // when read back: the service played its replay again and got the score
};

// The replay that came with a recorded score.
struct ScoreReplay {
    bool verified = false;   // the service played it again and got the score
    std::string file;        // the replay file in form text; empty without one
    std::string key;         // the game's own key (ReplayVerdict::key), when verified
    std::int32_t level = 0;  // the level the game reached, when verified; 0 when not known
};

// A form that was understood but not put on a leaderboard, with the reason.
struct SuspectForm {
    std::int64_t memberId = 0;
    std::string email;  // filled when read back
    std::string reason;
    GameReport report;
    std::string client;  // the sender's address
    std::int64_t receivedAt = 0;
    std::string replay;  // the replay file in form text, when one came with the form
};

// A mail waiting in the queue to be handed to the relay: the whole message, headers and all.
struct QueuedMail {
    std::int64_t id = 0;  // given by the queue
    std::string recipient;
    std::string message;
    std::int64_t attempts = 0;  // with the one it is taken for
};

// How many mails the queue takes in an hour for one address, and from one client.
struct MailCaps {
    std::int64_t perRecipient = 0;
    std::int64_t perClient = 0;
};

// One line of a leaderboard: a member and a score or a number of recruits.
struct Standing {
    std::string email;
    std::int64_t value = 0;
    std::int64_t at = 0;        // when the score was recorded, or the latest recruit joined
    bool verified = true;       // a score whose replay the service played again
    std::int64_t replayId = 0;  // the score's replay (/repris/ID); 0 without one
    std::int32_t level = 0;     // the level the game reached, when its replay showed it; 0 when not known
};

class Storage {
public:
    virtual ~Storage() = default;

    // `emailKey` is the address in lower case, as members are told apart.
    virtual std::optional<Member> findMember(std::string_view emailKey) = 0;
    // The new member's id, or nothing when the address is taken. A member who joins on
    // the pages is unconfirmed until the link mailed to the address is used; one added
    // otherwise (by the operator) is confirmed as it is added.
    virtual std::optional<std::int64_t> addMember(std::string_view email, std::string_view emailKey,
                                                  std::string_view passwordHash,
                                                  std::optional<std::int64_t> recruiterId,
                                                  std::int64_t joinedAt, bool confirmed) = 0;
    std::optional<std::int64_t> addMember(std::string_view email, std::string_view emailKey,
                                          std::string_view passwordHash,
                                          std::optional<std::int64_t> recruiterId, std::int64_t joinedAt) {
        return addMember(email, emailKey, passwordHash, recruiterId, joinedAt, true);
    }
    virtual std::optional<Member> memberById(std::int64_t memberId) = 0;
    virtual void setPasswordHash(std::int64_t memberId, std::string_view passwordHash) = 0;
    // The member's recorded scores, the latest first.
    virtual std::vector<RecordedScore> scoresOf(std::int64_t memberId, std::size_t limit) = 0;
    // Ends a membership: the address, the password and every link and mail of the member
    // are gone, the member's scores stay without a name and leave the boards.
    virtual void endMembership(std::int64_t memberId) = 0;
    // Until confirmed, a member is on no leaderboard and counts for no recruiter; the
    // scores recorded meanwhile wait, and show once the member is. A new link ends the
    // member's earlier ones; `passwordHash`, when not empty, becomes the member's password
    // when the link is followed.
    virtual void addConfirmation(std::int64_t memberId, std::string_view tokenHash, std::int64_t expiresAt,
                                 std::string_view passwordHash = "") = 0;
    // Confirms the member whose link this is, once; the member's id.
    virtual std::optional<std::int64_t> useConfirmation(std::string_view tokenHash, std::int64_t now) = 0;
    virtual MailedLink confirmationLink(std::string_view tokenHash, std::int64_t now) = 0;

    // A member's login, by the hash of the name its cookie gives, until `expiresAt`; the
    // sessions that ended by `now` go.
    virtual void addSession(std::string_view nameHash, std::int64_t memberId, std::int64_t expiresAt,
                            std::int64_t now) = 0;
    // The member of a session that lasts at `now`.
    virtual std::optional<Member> sessionMember(std::string_view nameHash, std::int64_t now) = 0;
    // Ends every session of the member.
    virtual void endSessions(std::int64_t memberId) = 0;

    // False when the same game (member, score and playing time) was recorded before.
    virtual bool recordScore(const RecordedScore& score, const ScoreReplay& replay = {}) = 0;
    virtual void keepSuspectForm(const SuspectForm& form) = 0;
    virtual std::vector<SuspectForm> suspectForms(std::size_t limit) = 0;

    // A new link ends the member's earlier ones.
    virtual void addPasswordReset(std::int64_t memberId, std::string_view tokenHash,
                                  std::int64_t expiresAt) = 0;
    virtual MailedLink passwordResetLink(std::string_view tokenHash, std::int64_t now) = 0;
    // The member whose reset this is, once: the call uses up this and every other reset of the member.
    virtual std::optional<std::int64_t> usePasswordReset(std::string_view tokenHash, std::int64_t now) = 0;

    // Each confirmed member's best score recorded in [from, to), best first; ties go to the earlier.
    // With `withUnverified` false, verified scores only (as the boards show them by default).
    virtual std::vector<Standing> bestScores(std::int64_t from, std::int64_t to, std::size_t limit,
                                             bool withUnverified = true) = 0;
    // Each confirmed member's best score ever recorded, best first; ties go to the earlier.
    // With `withUnverified` false, of the verified scores only.
    virtual std::vector<Standing> allTimeBests(std::size_t limit, bool withUnverified = true) = 0;
    // The replay file (form text) of recorded score `id`; nothing when it has none.
    virtual std::optional<std::string> scoreReplay(std::int64_t id) = 0;
    // True when another member recorded the game of this replay key.
    virtual bool replayOfAnotherMember(std::string_view replayKey, std::int64_t memberId) = 0;
    // Confirmed members by the number of confirmed members who joined in [from, to) naming
    // them as recruiter, each mailbox once however many of its addresses joined.
    virtual std::vector<Standing> topRecruiters(std::int64_t from, std::int64_t to, std::size_t limit) = 0;
    // A number that changes whenever a board may have changed (a member's best of a
    // day raised, a recruit joined), in every process on the database: a change made
    // through this storage is seen at once, one made elsewhere may be seen a moment later.
    virtual std::int64_t boardsVersion() = 0;

    // Queues a mail; false when the recipient (its address in lower case, `recipientKey`)
    // or the client (when not empty) has had its cap of mails in the hour before `now`.
    virtual bool queueMail(const QueuedMail& mail, std::string_view recipientKey, std::string_view client,
                           const MailCaps& caps, std::int64_t now) = 0;
    // The oldest mail due by `now`, taken for one attempt until `claimedUntil`: no other
    // process takes it meanwhile. Nothing when none is due.
    virtual std::optional<QueuedMail> claimMail(std::int64_t now, std::int64_t claimedUntil) = 0;
    virtual void mailSent(std::int64_t id, std::int64_t now) = 0;
    // The attempt failed: the next at `nextAttemptAt`, or none when `giveUp`.
    virtual void mailFailed(std::int64_t id, std::int64_t nextAttemptAt, bool giveUp) = 0;
    virtual std::int64_t mailsWaiting() = 0;

    // Whether the client may send one more form at `nowMs` (milliseconds since 1970):
    // each client may send `perMinute` a minute, in bursts of up to that many, counted
    // over every process on the database. Counts it if so.
    virtual bool takeFormToken(std::string_view client, unsigned perMinute, std::int64_t nowMs) = 0;
    // The same allowance for the pages, told in arrears: takes the `taken` pages the client
    // was served at `nowMs` and gives back what is left, which may be below nothing.
    virtual double takeReadTokens(std::string_view client, unsigned perMinute, unsigned taken,
                                  std::int64_t nowMs) = 0;

    // A lasting value of the service; the first caller's `initial` is kept for all.
    virtual std::string lastingValue(std::string_view name, std::string_view initial) = 0;
};

}  // namespace service
