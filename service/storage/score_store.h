// The recorded scores with their replays, the forms kept back for the operator,
// and the boards read from the tables of bests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace service {

class BoardsVersion;
class SqlConnection;
class SqlPool;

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
    std::string key;         // the game's opening (ReplayVerdict::key), when verified
    std::int32_t level = 0;  // the level the game reached, when verified; 0 when not known
    std::string ticket;      // the seed's ticket, when the service dealt the seed and the ticket is good
};

// How a registration went. A game is held by its opening, and a dealt one by its
// ticket too, each once over every score ever recorded: the database's unique key
// decides, so that two processes given the same game at once record it once.
struct GameRegistration {
    enum class Outcome {
        Recorded,
        SentAgain,  // this member's very form (score and playing time) was recorded before
        Taken,      // another score holds the game's opening or its ticket
    };
    Outcome outcome = Outcome::Recorded;
    std::int64_t earlierReceivedAt = 0;  // SentAgain: when the form was first received
    // Taken: whose score holds it, and whether that score's game is this one (its opening)
    // or only its ticket.
    std::int64_t holderId = 0;
    bool sameOpening = false;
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

// One line of a leaderboard: a member and a score or a number of recruits.
struct Standing {
    std::string email;
    std::int64_t value = 0;
    std::int64_t at = 0;        // when the score was recorded, or the latest recruit joined
    bool verified = true;       // a score whose replay the service played again
    bool ownSeed = false;       // a verified game played on the game's own seed, not on one the service dealt
    std::int64_t replayId = 0;  // the score's replay (/repris/ID); 0 without one
    std::int32_t level = 0;     // the level the game reached, when its replay showed it; 0 when not known
};

// A verified score recorded before games were claimed by their opening, to be played again.
struct EarlierGame {
    std::int64_t scoreId = 0;
    std::int32_t score = 0;
    std::int32_t elapsedMs = 0;
    std::string replay;  // the replay file in form text
};

class ScoreStore {
public:
    ScoreStore(SqlPool& pool, BoardsVersion& boards) : pool_(pool), boards_(boards) {}

    // Records the score unless its game is recorded already; `score.recordedAt` is the
    // moment it counts at (for a dealt game, the moment its seed was dealt), `receivedAt`
    // the moment its form came.
    GameRegistration registerGame(const RecordedScore& score, const ScoreReplay& replay,
                                  std::int64_t receivedAt);
    // False when the game was recorded before.
    bool recordScore(const RecordedScore& score, const ScoreReplay& replay = {}) {
        return registerGame(score, replay, score.recordedAt).outcome == GameRegistration::Outcome::Recorded;
    }
    // The member's recorded scores, the latest first.
    std::vector<RecordedScore> scoresOf(std::int64_t memberId, std::size_t limit);
    // The replay file (form text) of recorded score `id`; nothing when it has none.
    std::optional<std::string> scoreReplay(std::int64_t id);

    // Verified scores with a replay and no claim on their game, after score `afterId`, by id.
    std::vector<EarlierGame> unclaimedGames(std::int64_t afterId, std::size_t limit);
    // Claims the opening for the score, unless another score holds it already.
    void claimOpening(std::int64_t scoreId, std::string_view openingKey);

    void keepSuspectForm(const SuspectForm& form);
    std::vector<SuspectForm> suspectForms(std::size_t limit);

    // Each confirmed member's best score recorded in [from, to), best first; ties go to the earlier.
    // With `withUnverified` false, verified scores only (as the boards show them by default).
    std::vector<Standing> bestScores(std::int64_t from, std::int64_t to, std::size_t limit,
                                     bool withUnverified = true);
    // Each confirmed member's best score ever recorded, best first; ties go to the earlier.
    // With `withUnverified` false, of the verified scores only.
    std::vector<Standing> allTimeBests(std::size_t limit, bool withUnverified = true);
    // Confirmed members by the number of confirmed members who joined in [from, to) naming
    // them as recruiter, each mailbox once however many of its addresses joined.
    std::vector<Standing> topRecruiters(std::int64_t from, std::int64_t to, std::size_t limit);
    // A number that changes whenever a board may have changed, in every process on the
    // database: a change made through this process is seen at once, one made elsewhere
    // within BoardsVersionAskedEvery.
    std::int64_t boardsVersion();

private:
    // The new score's id; throws GameTaken when the member's very form was recorded before.
    std::string insertScore(SqlConnection& connection, const RecordedScore& score, const ScoreReplay& replay,
                            std::int64_t receivedAt);
    // Throws GameTaken when another score holds the game.
    void claimGame(SqlConnection& connection, const std::string& scoreId, const ScoreReplay& replay);
    // Whether a best of the boards went up.
    bool raiseBests(SqlConnection& connection, const RecordedScore& score, bool verified,
                    const std::string& scoreId);

    SqlPool& pool_;
    BoardsVersion& boards_;
};

}  // namespace service
