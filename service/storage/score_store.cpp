/*
 * Records games and reads the leaderboards from them. A game goes through one transaction that
 * inserts the score, claims the game and raises the tables of bests, so a game found to be
 * recorded already leaves nothing behind. The boards are then read from those tables of bests, or
 * from the scores themselves when a period does not fall on whole days. Scores without a claim are
 * listed in batches, so that their openings can be claimed afterwards. Forms under suspicion are
 * kept in a table of their own and touch no board.
 */
#include "service/storage/score_store.h"

#include "service/basics/calendar.h"
#include "service/storage/boards_version.h"
#include "service/storage/sql_pool.h"

namespace service {

namespace {

// For columns the schema declares INTEGER, whose values fit 32 bits in PostgreSQL; a larger value
// would be cut.
std::int32_t smallNumber(const SqlRow& row, std::string_view column) {
    return static_cast<std::int32_t>(row.number(column));
}

// Board lines from rows of email, score, recorded_at, verified, dealt, replay_id and level.
std::vector<Standing> standingsOf(const std::vector<SqlRow>& rows) {
    std::vector<Standing> standings;
    // The two flags differ for dealt games: a verified score gives true and true when its game was
    // not dealt, true and false when it was. An unverified one gives false for both. A missing
    // level becomes 0.
    for (const auto& row : rows)
        standings.push_back({row.text("email"), row.number("score"), row.number("recorded_at"),
                             row.number("verified") == 1,
                             row.number("verified") == 1 && row.number("dealt") == 0, row.number("replay_id"),
                             row.isNull("level") ? 0 : smallNumber(row, "level")});
    return standings;
}

// Limits are bound as parameters like any other value, so they go through sqlText too.
std::string limitText(std::size_t limit) {
    return sqlText(static_cast<std::int64_t>(limit));
}

// The claims' names: what they claim, then its key.
const std::string OpeningClaim = "opening:";

// Thrown inside the transaction to roll the score back when its game is recorded already.
struct GameTaken {
    // What registerGame returns once the exception has left the transaction.
    GameRegistration registration;
};

// The claims a score makes on its game: the names the claims' unique key holds.
std::vector<std::pair<std::string, bool>> claimsOf(const ScoreReplay& replay) {
    std::vector<std::pair<std::string, bool>> claims;  // name, and whether it is the opening
    // An empty key or ticket claims nothing, so a score with neither cannot clash here. The
    // prefixes keep the two kinds apart in one unique column: key "a1" and ticket "a1" become
    // "opening:a1" and "ticket:a1". The opening comes first, so it is the clash reported when both
    // are held.
    if (!replay.key.empty()) claims.emplace_back(OpeningClaim + replay.key, true);
    if (!replay.ticket.empty()) claims.emplace_back("ticket:" + replay.ticket, false);
    return claims;
}

}  // namespace

// Newest first, the higher id first among scores of the same moment. Only the columns selected are
// filled in: the rest of each report keeps its defaults.
std::vector<RecordedScore> ScoreStore::scoresOf(std::int64_t memberId, std::size_t limit) {
    const auto rows = pool_.run(
        "SELECT score, elapsed_ms, recorded_at, level, verified FROM scores WHERE member_id = $1"
        " ORDER BY recorded_at DESC, id DESC LIMIT $2",
        {sqlText(memberId), limitText(limit)});
    std::vector<RecordedScore> scores;
    for (const auto& row : rows) {
        RecordedScore score;
        score.memberId = memberId;
        score.report.score = smallNumber(row, "score");
        score.report.elapsedMs = smallNumber(row, "elapsed_ms");
        score.recordedAt = row.number("recorded_at");
        // A level that was not recorded leaves the field at its default instead of making it 0 by
        // force.
        if (!row.isNull("level")) score.level = smallNumber(row, "level");
        score.verified = row.number("verified") != 0;
        scores.push_back(score);
    }
    return scores;
}

// The score is inserted first because claims and bests refer to its id. A GameTaken from either of
// the first two steps undoes the whole transaction and becomes the result; other exceptions pass
// on to the caller.
GameRegistration ScoreStore::registerGame(const RecordedScore& score, const ScoreReplay& replay,
                                          std::int64_t receivedAt) {
    GameRegistration registration;
    try {
        registration = pool_.inTransaction([&](SqlConnection& connection) {
            const std::string scoreId = insertScore(connection, score, replay, receivedAt);
            claimGame(connection, scoreId, replay);
            // The version moves on the same connection, inside the transaction, so it is committed
            // together with the bests it announces, or not at all.
            if (raiseBests(connection, score, replay.verified, scoreId)) BoardsVersion::move(connection);
            return GameRegistration{};
        });
    } catch (const GameTaken& taken) {
        registration = taken.registration;  // rolled back
    }
    // Told whether it moved or not: the version is only asked again.
    boards_.moved();
    return registration;
}

std::string ScoreStore::insertScore(SqlConnection& connection, const RecordedScore& score,
                                    const ScoreReplay& replay, std::int64_t receivedAt) {
    const GameReport& r = score.report;
    // One member with the same score and the same time counts as the same game sent again: when
    // member 7 sends 1200 points in 60000 ms twice, the second insert returns no row. An empty
    // replay or key is stored as NULL, which the queries on `replay IS NOT NULL` rely on. The
    // level is kept only for a verified replay, and a ticket is what marks the game as dealt.
    const auto rows = connection.run(
        "INSERT INTO scores (member_id, score, elapsed_ms, speed, processor, fingerprint, byte_count,"
        " recorded_at, verified, replay, replay_key, level, received_at, dealt)"
        " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14)"
        " ON CONFLICT (member_id, score, elapsed_ms) DO NOTHING RETURNING id",
        {sqlText(score.memberId), sqlText(r.score), sqlText(r.elapsedMs), sqlText(r.speed), r.processor,
         sqlText(r.fingerprint), sqlText(r.byteCount), sqlText(score.recordedAt),
         sqlText(replay.verified ? 1 : 0), replay.file.empty() ? SqlValue() : SqlValue(replay.file),
         replay.key.empty() ? SqlValue() : SqlValue(replay.key),
         replay.verified && replay.level > 0 ? SqlValue(sqlText(replay.level)) : SqlValue(),
         sqlText(receivedAt), sqlText(replay.ticket.empty() ? 0 : 1)});
    if (!rows.empty()) return rows[0].text("id");
    // Scores from before received_at was kept have NULL there, and counted when they came, so
    // recorded_at stands in.
    const auto earlier = connection.run(
        "SELECT COALESCE(received_at, recorded_at) AS received_at FROM scores"
        " WHERE member_id = $1 AND score = $2 AND elapsed_ms = $3",
        {sqlText(score.memberId), sqlText(r.score), sqlText(r.elapsedMs)});
    GameRegistration again{GameRegistration::Outcome::SentAgain};
    if (!earlier.empty()) again.earlierReceivedAt = earlier[0].number("received_at");
    throw GameTaken{again};
}

// Stops at the first claim another score holds. A claim made earlier in the loop, and the score
// itself, go with the rollback.
void ScoreStore::claimGame(SqlConnection& connection, const std::string& scoreId, const ScoreReplay& replay) {
    for (const auto& [claim, isOpening] : claimsOf(replay)) {
        // The unique key decides between two processes claiming one game at once: PostgreSQL lets
        // the second insert wait until the first transaction ends, and it returns no row if that
        // one committed.
        const auto claimed = connection.run(
            "INSERT INTO game_claims (claim, score_id) VALUES ($1, $2) ON CONFLICT (claim) DO NOTHING"
            " RETURNING score_id",
            {claim, scoreId});
        if (!claimed.empty()) continue;
        const auto holder = connection.run(
            "SELECT s.member_id AS member_id, s.replay_key AS replay_key FROM game_claims c"
            " JOIN scores s ON s.id = c.score_id WHERE c.claim = $1",
            {claim});
        GameRegistration taken{GameRegistration::Outcome::Taken};
        if (!holder.empty()) {
            taken.holderId = holder[0].number("member_id");
            // A clash on the opening is the same opening by itself. A clash on the ticket says
            // only that the same deal was used, so the holder's stored key is compared.
            taken.sameOpening = isOpening || holder[0].text("replay_key") == replay.key;
        }
        throw GameTaken{taken};
    }
}

// Returns whether a best of a day was set or beaten, in either set of tables. The bests are raised
// for unconfirmed members as well; the boards leave those members out when they are read.
bool ScoreStore::raiseBests(SqlConnection& connection, const RecordedScore& score, bool verified,
                            const std::string& scoreId) {
    const GameReport& r = score.report;
    bool raised = false;
    // Every score counts for the bests of all scores, a verified one for the verified bests too.
    // The table names are the code's own.
    struct Bests {
        std::string bests;
        std::string allTime;
    };
    for (const auto& [bests, allTime] :
         {Bests{"daily_bests", "all_time_bests"}, Bests{"verified_bests", "verified_all_time_bests"}}) {
        // The verified tables come second, so an unverified score ends here with only the first
        // pair raised.
        if (bests == "verified_bests" && !verified) continue;
        // A new best of all time is a new best of its day as well, so the version moves by the day's.
        connection.run("INSERT INTO " + allTime +
                           " (member_id, score, recorded_at, score_id) VALUES ($1, $2, $3, $4)"
                           " ON CONFLICT (member_id) DO UPDATE SET score = excluded.score,"
                           " recorded_at = excluded.recorded_at, score_id = excluded.score_id"
                           " WHERE excluded.score > " +
                           allTime + ".score",
                       {sqlText(score.memberId), sqlText(r.score), sqlText(score.recordedAt), scoreId});
        // RETURNING gives a row only when the insert or the update took place. With a best of 900,
        // another 900 changes nothing and 901 replaces it. `|=` runs the statement even when
        // `raised` is already true, which `||` would skip. The day must be counted as in the
        // schema's step that first filled daily_bests, recorded_at / 86400: 259205 falls on day 3.
        raised |= !connection
                       .run("INSERT INTO " + bests +
                                " (day, member_id, score, recorded_at, score_id) VALUES ($1, $2, $3, $4, $5)"
                                " ON CONFLICT (day, member_id) DO UPDATE SET score = excluded.score,"
                                " recorded_at = excluded.recorded_at, score_id = excluded.score_id"
                                " WHERE excluded.score > " +
                                bests + ".score RETURNING day",
                            {sqlText(score.recordedAt / SecondsPerDay), sqlText(score.memberId),
                             sqlText(r.score), sqlText(score.recordedAt), scoreId})
                       .empty();
    }
    return raised;
}

// Goes through the scores in order of id, from just after `afterId`. A score whose opening another
// one holds stays unclaimed and would be found again, so the caller has to pass the last id seen
// to get beyond it. A claim of either kind takes a score off this list.
std::vector<EarlierGame> ScoreStore::unclaimedGames(std::int64_t afterId, std::size_t limit) {
    const auto rows = pool_.run(
        "SELECT s.id AS id, s.score AS score, s.elapsed_ms AS elapsed_ms, s.replay AS replay FROM scores s"
        " WHERE s.id > $1 AND s.verified = 1 AND s.replay IS NOT NULL"
        " AND NOT EXISTS (SELECT 1 FROM game_claims c WHERE c.score_id = s.id) ORDER BY s.id LIMIT $2",
        {sqlText(afterId), limitText(limit)});
    std::vector<EarlierGame> games;
    for (const auto& row : rows)
        games.push_back({row.number("id"), smallNumber(row, "score"), smallNumber(row, "elapsed_ms"),
                         row.text("replay")});
    return games;
}

// Uses the prefix of claimsOf, so that a later game with this opening meets the claim in
// claimGame. When the opening is held already, the holder keeps it and nothing is reported.
void ScoreStore::claimOpening(std::int64_t scoreId, std::string_view openingKey) {
    pool_.run("INSERT INTO game_claims (claim, score_id) VALUES ($1, $2) ON CONFLICT (claim) DO NOTHING",
              {OpeningClaim + std::string(openingKey), sqlText(scoreId)});
}

// There is no unique key on what was sent, so a form that comes twice is kept twice.
void ScoreStore::keepSuspectForm(const SuspectForm& form) {
    const GameReport& r = form.report;
    pool_.run(
        "INSERT INTO suspect_forms (member_id, reason, score, elapsed_ms, speed, processor, fingerprint,"
        " byte_count, client, received_at, replay) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11)",
        {sqlText(form.memberId), form.reason, sqlText(r.score), sqlText(r.elapsedMs), sqlText(r.speed),
         r.processor, sqlText(r.fingerprint), sqlText(r.byteCount), form.client, sqlText(form.receivedAt),
         form.replay.empty() ? SqlValue() : SqlValue(form.replay)});
}

// Oldest first, by id; the address is read from the member's row as it is now.
std::vector<SuspectForm> ScoreStore::suspectForms(std::size_t limit) {
    const auto rows = pool_.run(
        "SELECT f.member_id AS member_id, m.email AS email, f.reason AS reason, f.score AS score,"
        " f.elapsed_ms AS elapsed_ms, f.speed AS speed, f.processor AS processor, f.fingerprint AS fingerprint,"
        " f.byte_count AS byte_count, f.client AS client, f.received_at AS received_at, f.replay AS replay"
        " FROM suspect_forms f JOIN members m ON m.id = f.member_id ORDER BY f.id LIMIT $1",
        {limitText(limit)});
    std::vector<SuspectForm> forms;
    for (const auto& row : rows) {
        SuspectForm form;
        form.memberId = row.number("member_id");
        form.email = row.text("email");
        form.reason = row.text("reason");
        // The fingerprint and the byte count are unsigned 32-bit values kept in BIGINT columns,
        // since one above 2147483647 would not fit a PostgreSQL INTEGER; the casts bring them back
        // unchanged.
        form.report = {smallNumber(row, "score"),
                       smallNumber(row, "elapsed_ms"),
                       smallNumber(row, "speed"),
                       row.text("processor"),
                       static_cast<std::uint32_t>(row.number("fingerprint")),
                       static_cast<std::uint32_t>(row.number("byte_count"))};
        form.client = row.text("client");
        form.receivedAt = row.number("received_at");
        form.replay = row.text("replay");
        forms.push_back(std::move(form));
    }
    return forms;
}

// The period includes `from` and excludes `to`. Each member appears once, with the best score of
// the period; among equal scores the earlier game goes first, then the lower id. The limit
// therefore counts members, not games.
std::vector<Standing> ScoreStore::bestScores(std::int64_t from, std::int64_t to, std::size_t limit,
                                             bool withUnverified) {
    // The tables of bests know only days, so they can answer only when both ends fall on midnight
    // UTC. From 172800 to 259200 reads day 2 alone; from 172801 the scores themselves are
    // searched.
    const bool wholeDays = from % SecondsPerDay == 0 && to % SecondsPerDay == 0;
    // The table and the condition are the code's own, never the sender's.
    const std::string bests = withUnverified ? "daily_bests" : "verified_bests";
    const std::string onlyVerified = withUnverified ? "" : " AND s.verified = 1";
    // Both queries must yield the columns standingsOf reads, in the same order of rows. Over
    // several days a member has several daily bests, so the first query ranks them again and keeps
    // place 1. A replay_id of 0 means that the score has no replay.
    const auto rows =
        wholeDays
            ? pool_.run(
                  "SELECT m.email AS email, b.score AS score, b.recorded_at AS recorded_at,"
                  " s.verified AS verified, s.dealt AS dealt,"
                  " CASE WHEN s.replay IS NULL THEN 0 ELSE s.id END AS replay_id,"
                  " s.level AS level FROM"
                  " (SELECT member_id, score,"
                  " recorded_at, score_id, ROW_NUMBER() OVER"
                  " (PARTITION BY member_id ORDER BY score DESC, recorded_at, score_id) AS place FROM " +
                      bests +
                      " WHERE day >= $1 AND day < $2) b JOIN members m ON m.id = b.member_id"
                      " JOIN scores s ON s.id = b.score_id"
                      " WHERE place = 1 AND m.confirmed_at IS NOT NULL"
                      " ORDER BY b.score DESC, b.recorded_at, b.score_id LIMIT $3",
                  {sqlText(from / SecondsPerDay), sqlText(to / SecondsPerDay), limitText(limit)})
            : pool_.run(
                  "SELECT email, score, recorded_at, verified, dealt, replay_id, level FROM (SELECT m.email AS email,"
                  " s.score AS score, s.recorded_at AS recorded_at, s.id AS id, s.verified AS verified,"
                  " s.dealt AS dealt,"
                  " CASE WHEN s.replay IS NULL THEN 0 ELSE s.id END AS replay_id, s.level AS level,"
                  " ROW_NUMBER() OVER"
                  " (PARTITION BY s.member_id ORDER BY s.score DESC, s.recorded_at, s.id) AS place FROM scores s"
                  " JOIN members m ON m.id = s.member_id WHERE s.recorded_at >= $1 AND s.recorded_at < $2"
                  " AND m.confirmed_at IS NOT NULL" +
                      onlyVerified + ") best WHERE place = 1 ORDER BY score DESC, recorded_at, id LIMIT $3",
                  {sqlText(from), sqlText(to), limitText(limit)});
    return standingsOf(rows);
}

std::vector<Standing> ScoreStore::allTimeBests(std::size_t limit, bool withUnverified) {
    // The table is the code's own, never the sender's.
    const std::string bests = withUnverified ? "all_time_bests" : "verified_all_time_bests";
    // These tables hold one row a member, so no ranking is needed. Confirmation is checked here,
    // at reading, which is why scores that waited show as soon as the member is confirmed.
    return standingsOf(pool_.run(
        "SELECT m.email AS email, b.score AS score, b.recorded_at AS recorded_at, s.verified AS verified,"
        " s.dealt AS dealt, CASE WHEN s.replay IS NULL THEN 0 ELSE s.id END AS replay_id, s.level AS level FROM " +
            bests +
            " b JOIN members m ON m.id = b.member_id JOIN scores s ON s.id = b.score_id"
            " WHERE m.confirmed_at IS NOT NULL ORDER BY b.score DESC, b.recorded_at, b.score_id LIMIT $1",
        {limitText(limit)}));
}

std::vector<Standing> ScoreStore::topRecruiters(std::int64_t from, std::int64_t to, std::size_t limit) {
    // Recruits are counted by mailbox: where the key leaves out a part after '+', ann+1 and ann+2
    // at one host are one recruit, and a recruiter's own mailbox counts for nothing. A NULL key on
    // either side drops the row as well. On equal counts, the recruiter whose latest recruit
    // joined earlier goes first.
    const auto rows = pool_.run(
        "SELECT r.email AS email, COUNT(DISTINCT n.mailbox_key) AS recruits, MAX(n.joined_at) AS latest"
        " FROM members n JOIN members r ON r.id = n.recruiter_id WHERE n.joined_at >= $1 AND n.joined_at < $2"
        " AND n.confirmed_at IS NOT NULL AND r.confirmed_at IS NOT NULL AND n.mailbox_key <> r.mailbox_key"
        " GROUP BY r.id, r.email ORDER BY recruits DESC, latest, r.id LIMIT $3",
        {sqlText(from), sqlText(to), limitText(limit)});
    std::vector<Standing> standings;
    for (const auto& row : rows)
        standings.push_back({row.text("email"), row.number("recruits"), row.number("latest")});
    return standings;
}

std::optional<std::string> ScoreStore::scoreReplay(std::int64_t id) {
    const auto rows =
        pool_.run("SELECT replay FROM scores WHERE id = $1 AND replay IS NOT NULL", {sqlText(id)});
    // An unknown id and a score without a replay give the same answer.
    if (rows.empty()) return std::nullopt;
    return rows[0].text("replay");
}

std::int64_t ScoreStore::boardsVersion() {
    return boards_.current();
}

}  // namespace service
