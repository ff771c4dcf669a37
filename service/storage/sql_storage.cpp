#include "service/storage/sql_storage.h"

#include <stdexcept>
#include <string>

#include "service/members/member_rules.h"
#include "service/scores/competition.h"
#include "service/storage/postgres_connection.h"
#include "service/storage/sqlite_connection.h"

namespace service {

namespace {

// The schema, one step per version: each takes it from the version before to its
// own number. Steps are never edited once released: a change is a new step at the
// end. The one difference between the two databases is the row number: RowId is a
// table's own (SQLite's INTEGER PRIMARY KEY is its row number, PostgreSQL's an
// identity column) and RowRef a column that refers to one, and TextPosition the place
// of one text in another; the rest is the same SQL.
constexpr const char* SchemaSteps[] = {
    R"(CREATE TABLE members (id RowId, email TEXT NOT NULL, email_key TEXT NOT NULL UNIQUE,
       password_hash TEXT NOT NULL, recruiter_id RowRef REFERENCES members(id),
       joined_at BIGINT NOT NULL))",
    R"(CREATE INDEX members_by_recruiter ON members (recruiter_id, joined_at))",
    R"(CREATE TABLE scores (id RowId, member_id RowRef NOT NULL REFERENCES members(id),
       score INTEGER NOT NULL, elapsed_ms INTEGER NOT NULL, speed INTEGER NOT NULL, processor TEXT NOT NULL,
       fingerprint BIGINT NOT NULL, byte_count BIGINT NOT NULL, recorded_at BIGINT NOT NULL,
       UNIQUE (member_id, score, elapsed_ms)))",
    R"(CREATE INDEX scores_by_time ON scores (recorded_at))",
    R"(CREATE TABLE suspect_forms (id RowId, member_id RowRef NOT NULL REFERENCES members(id),
       reason TEXT NOT NULL, score INTEGER NOT NULL, elapsed_ms INTEGER NOT NULL, speed INTEGER NOT NULL,
       processor TEXT NOT NULL, fingerprint BIGINT NOT NULL, byte_count BIGINT NOT NULL, client TEXT NOT NULL,
       received_at BIGINT NOT NULL))",
    R"(CREATE TABLE password_resets (token_hash TEXT PRIMARY KEY,
       member_id RowRef NOT NULL REFERENCES members(id), expires_at BIGINT NOT NULL,
       used INTEGER NOT NULL DEFAULT 0))",
    R"(CREATE TABLE lasting_values (name TEXT PRIMARY KEY, value TEXT NOT NULL))",
    // The table of bests: each member's best score of each day (UTC), the first game
    // of the best score when there are several, so that the boards are read from it
    // instead of from every score.
    R"(CREATE TABLE daily_bests (day BIGINT NOT NULL, member_id RowRef NOT NULL REFERENCES members(id),
       score INTEGER NOT NULL, recorded_at BIGINT NOT NULL, score_id RowRef NOT NULL,
       PRIMARY KEY (day, member_id)))",
    R"(INSERT INTO daily_bests (day, member_id, score, recorded_at, score_id)
       SELECT day, member_id, score, recorded_at, id FROM (SELECT recorded_at / 86400 AS day, member_id, score,
       recorded_at, id, ROW_NUMBER() OVER (PARTITION BY recorded_at / 86400, member_id
       ORDER BY score DESC, recorded_at, id) AS place FROM scores) s WHERE place = 1)",
    // Counts the changes of the boards, so that every service process knows when its
    // rendered boards are out of date.
    R"(CREATE TABLE boards_version (version BIGINT NOT NULL))",
    R"(INSERT INTO boards_version (version) VALUES (0))",
    // The mail queue: each mail whole, with its attempts; a worker of any process
    // takes a due one for an attempt and marks it sent, or due again later.
    R"(CREATE TABLE mail_queue (id RowId, recipient TEXT NOT NULL, recipient_key TEXT NOT NULL,
       client TEXT NOT NULL, message TEXT NOT NULL, queued_at BIGINT NOT NULL, attempts INTEGER NOT NULL DEFAULT 0,
       next_attempt_at BIGINT NOT NULL, claimed_until BIGINT NOT NULL DEFAULT 0, sent_at BIGINT,
       given_up INTEGER NOT NULL DEFAULT 0))",
    R"(CREATE INDEX mail_queue_by_recipient ON mail_queue (recipient_key, queued_at))",
    R"(CREATE INDEX mail_queue_by_client ON mail_queue (client, queued_at))",
    R"(CREATE INDEX mail_queue_due ON mail_queue (next_attempt_at) WHERE sent_at IS NULL AND given_up = 0)",
    // Members confirm their address by a mailed link; those who joined before there
    // was one count as confirmed.
    R"(ALTER TABLE members ADD COLUMN confirmed_at BIGINT)",
    R"(UPDATE members SET confirmed_at = joined_at)",
    R"(CREATE TABLE confirmations (token_hash TEXT PRIMARY KEY,
       member_id RowRef NOT NULL REFERENCES members(id), expires_at BIGINT NOT NULL))",
    // The mailbox an address leads to, as the bonus competition counts recruits (mailboxKey).
    R"(ALTER TABLE members ADD COLUMN mailbox_key TEXT)",
    R"(UPDATE members SET mailbox_key = CASE WHEN TextPosition(email_key, '+') > 0
       THEN substr(email_key, 1, TextPosition(email_key, '+') - 1) || substr(email_key, TextPosition(email_key, '@'))
       ELSE email_key END)",
    // The flood guard's buckets of forms, one a client, shared by every process on the database.
    R"(CREATE TABLE form_buckets (client TEXT PRIMARY KEY, tokens DOUBLE PRECISION NOT NULL,
       filled_ms BIGINT NOT NULL))",
    // Replays: a score is verified when the service played its replay again and got
    // it. Scores from before replays are unverified. The bests of verified scores
    // alone make the boards unless unverified ones are let on.
    R"(ALTER TABLE scores ADD COLUMN verified INTEGER NOT NULL DEFAULT 0)",
    R"(ALTER TABLE scores ADD COLUMN replay TEXT)",
    R"(ALTER TABLE scores ADD COLUMN replay_key TEXT)",
    R"(CREATE INDEX scores_by_replay_key ON scores (replay_key))",
    R"(ALTER TABLE suspect_forms ADD COLUMN replay TEXT)",
    R"(CREATE TABLE verified_bests (day BIGINT NOT NULL, member_id RowRef NOT NULL REFERENCES members(id),
       score INTEGER NOT NULL, recorded_at BIGINT NOT NULL, score_id RowRef NOT NULL,
       PRIMARY KEY (day, member_id)))",
    // The all-time board's tables: each member's best score ever, of all scores and of
    // the verified ones, the first game of it when there are several.
    R"(CREATE TABLE all_time_bests (member_id RowRef PRIMARY KEY REFERENCES members(id),
       score INTEGER NOT NULL, recorded_at BIGINT NOT NULL, score_id RowRef NOT NULL))",
    R"(CREATE INDEX all_time_bests_by_score ON all_time_bests (score DESC, recorded_at, score_id))",
    R"(INSERT INTO all_time_bests (member_id, score, recorded_at, score_id)
       SELECT member_id, score, recorded_at, id FROM (SELECT member_id, score, recorded_at, id,
       ROW_NUMBER() OVER (PARTITION BY member_id ORDER BY score DESC, recorded_at, id) AS place FROM scores) s
       WHERE place = 1)",
    R"(CREATE TABLE verified_all_time_bests (member_id RowRef PRIMARY KEY REFERENCES members(id),
       score INTEGER NOT NULL, recorded_at BIGINT NOT NULL, score_id RowRef NOT NULL))",
    R"(CREATE INDEX verified_all_time_bests_by_score ON verified_all_time_bests (score DESC, recorded_at, score_id))",
    R"(INSERT INTO verified_all_time_bests (member_id, score, recorded_at, score_id)
       SELECT member_id, score, recorded_at, id FROM (SELECT member_id, score, recorded_at, id,
       ROW_NUMBER() OVER (PARTITION BY member_id ORDER BY score DESC, recorded_at, id) AS place FROM scores
       WHERE verified = 1) s WHERE place = 1)",
    // The pages' flood guard's buckets, as the forms', but each process adds what it counted now and then.
    R"(CREATE TABLE read_buckets (client TEXT PRIMARY KEY, tokens DOUBLE PRECISION NOT NULL,
       filled_ms BIGINT NOT NULL))",
    // The level a verified game reached, as the service's own run of its replay saw it;
    // empty for the scores before, and for those with no replay played.
    R"(ALTER TABLE scores ADD COLUMN level INTEGER)",
    // A mailed link stays when it is used, so that opening it again tells what became of
    // it: used 1 when it was followed, 2 when a newer link of the member ended it. A link
    // sent to one who joins again carries the password typed then.
    R"(ALTER TABLE confirmations ADD COLUMN used INTEGER NOT NULL DEFAULT 0)",
    R"(ALTER TABLE confirmations ADD COLUMN password_hash TEXT)",
    // Members logged in on the pages, each session by the hash of its cookie's name.
    R"(CREATE TABLE member_sessions (name_hash TEXT PRIMARY KEY,
       member_id RowRef NOT NULL REFERENCES members(id), expires_at BIGINT NOT NULL))",
    R"(CREATE INDEX member_sessions_by_member ON member_sessions (member_id))",
};

void replaceWord(std::string& sql, const std::string& word, const std::string& replacement) {
    for (std::size_t at = sql.find(word); at != std::string::npos;
         at = sql.find(word, at + replacement.size()))
        sql.replace(at, word.size(), replacement);
}

// A step in the dialect of the database, on one line.
std::string schemaStep(const char* step, SqlDialect dialect) {
    std::string sql;
    for (const char* c = step; *c != '\0'; ++c) {
        if (*c != '\n') {
            sql += *c;
            continue;
        }
        while (c[1] == ' ') ++c;
        sql += ' ';
    }
    const bool postgres = dialect == SqlDialect::Postgres;
    replaceWord(sql, "RowId",
                postgres ? "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY" : "INTEGER PRIMARY KEY");
    replaceWord(sql, "RowRef", postgres ? "BIGINT" : "INTEGER");
    replaceWord(sql, "TextPosition", postgres ? "strpos" : "instr");
    return sql;
}

// Every process renders its boards anew when it sees the version move.
constexpr const char* MoveBoards = "UPDATE boards_version SET version = version + 1";

std::string text(std::int64_t value) {
    return std::to_string(value);
}

std::int64_t number(const SqlValue& value) {
    if (!value) throw std::runtime_error("the database gave no value where a number belongs");
    return std::stoll(*value);
}

std::string textOf(const SqlValue& value) {
    return value.value_or("");
}

// Board lines from rows of address, score, time, verified, replay and level.
std::vector<Standing> standingsOf(const std::vector<SqlRow>& rows) {
    std::vector<Standing> standings;
    for (const auto& row : rows)
        standings.push_back({textOf(row[0]), number(row[1]), number(row[2]), number(row[3]) == 1,
                             number(row[4]), row[5] ? static_cast<std::int32_t>(number(row[5])) : 0});
    return standings;
}

}  // namespace

// A connection taken from the pool for one statement, and given back after it.
class SqlStorage::Lease {
public:
    explicit Lease(SqlStorage& storage) : storage_(storage) {
        {
            const std::lock_guard lock(storage_.mutex_);
            if (!storage_.idle_.empty()) {
                connection_ = std::move(storage_.idle_.back());
                storage_.idle_.pop_back();
            }
        }
        if (!connection_) connection_ = storage_.connect_();
    }
    ~Lease() {
        if (!connection_->usable()) return;
        const std::lock_guard lock(storage_.mutex_);
        storage_.idle_.push_back(std::move(connection_));
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    SqlConnection& operator*() { return *connection_; }

private:
    SqlStorage& storage_;
    std::unique_ptr<SqlConnection> connection_;
};

SqlStorage::SqlStorage(SqlConnector connect)
    : connect_(std::move(connect)), boardsVersion_(BoardsVersionAskedEvery, [this] {
          const auto rows = run("SELECT version FROM boards_version");
          if (rows.empty()) throw std::runtime_error("the boards' version is missing");
          return number(rows[0][0]);
      }) {
    Lease connection(*this);
    upgradeSchema(*connection);
}

void SqlStorage::upgradeSchema(SqlConnection& connection) {
    const SqlDialect dialect = connection.dialect();
    // Several servers may start at once on one database: one upgrades, the others wait.
    if (dialect == SqlDialect::Postgres) {
        connection.run("BEGIN");
        connection.run("SELECT pg_advisory_xact_lock(725001)");
    } else {
        connection.run("BEGIN IMMEDIATE");
    }
    try {
        connection.run("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        const auto rows = connection.run("SELECT version FROM schema_version");
        std::size_t version = rows.empty() ? 0 : static_cast<std::size_t>(number(rows[0][0]));
        if (rows.empty()) connection.run("INSERT INTO schema_version (version) VALUES (0)");
        constexpr std::size_t Latest = std::size(SchemaSteps);
        if (version > Latest)
            throw std::runtime_error("the database was made by a newer version of the service");
        for (; version < Latest; ++version) connection.run(schemaStep(SchemaSteps[version], dialect));
        connection.run("UPDATE schema_version SET version = $1", {text(static_cast<std::int64_t>(Latest))});
        connection.run("COMMIT");
    } catch (...) {
        connection.run("ROLLBACK");
        throw;
    }
}

std::vector<SqlRow> SqlStorage::run(const std::string& sql, const std::vector<SqlValue>& parameters) {
    Lease connection(*this);
    return (*connection).run(sql, parameters);
}

std::optional<Member> SqlStorage::findMember(std::string_view emailKey) {
    const auto rows = run("SELECT id, email, password_hash, confirmed_at FROM members WHERE email_key = $1",
                          {std::string(emailKey)});
    if (rows.empty()) return std::nullopt;
    return Member{number(rows[0][0]), textOf(rows[0][1]), textOf(rows[0][2]), rows[0][3].has_value()};
}

std::optional<std::int64_t> SqlStorage::addMember(std::string_view email, std::string_view emailKey,
                                                  std::string_view passwordHash,
                                                  std::optional<std::int64_t> recruiterId,
                                                  std::int64_t joinedAt, bool confirmed) {
    const auto rows = run(
        "INSERT INTO members (email, email_key, mailbox_key, password_hash, recruiter_id, joined_at, confirmed_at)"
        " VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (email_key) DO NOTHING RETURNING id",
        {std::string(email), std::string(emailKey), mailboxKey(emailKey), std::string(passwordHash),
         recruiterId ? SqlValue(text(*recruiterId)) : SqlValue(), text(joinedAt),
         confirmed ? SqlValue(text(joinedAt)) : SqlValue()});
    if (rows.empty()) return std::nullopt;
    // A confirmed recruit changes the bonus board.
    if (recruiterId && confirmed) moveBoards();
    return number(rows[0][0]);
}

namespace {

// How a mailed link's row tells what became of it.
constexpr int LinkUnused = 0;
constexpr int LinkUsed = 1;
constexpr int LinkSuperseded = 2;

MailedLink linkOf(const std::vector<SqlRow>& rows, std::int64_t now) {
    if (rows.empty()) return {};
    const std::int64_t used = number(rows[0][1]);
    const LinkState state = used == LinkUsed            ? LinkState::Used
                            : used == LinkSuperseded    ? LinkState::Superseded
                            : number(rows[0][2]) <= now ? LinkState::Expired
                                                        : LinkState::Good;
    return {state, number(rows[0][0])};
}

}  // namespace

void SqlStorage::addConfirmation(std::int64_t memberId, std::string_view tokenHash, std::int64_t expiresAt,
                                 std::string_view passwordHash) {
    run("UPDATE confirmations SET used = $1 WHERE member_id = $2 AND used = $3",
        {text(LinkSuperseded), text(memberId), text(LinkUnused)});
    run("INSERT INTO confirmations (token_hash, member_id, expires_at, password_hash) VALUES ($1, $2, $3, $4)",
        {std::string(tokenHash), text(memberId), text(expiresAt),
         passwordHash.empty() ? SqlValue() : SqlValue(std::string(passwordHash))});
}

std::optional<std::int64_t> SqlStorage::useConfirmation(std::string_view tokenHash, std::int64_t now) {
    const auto rows =
        run("UPDATE confirmations SET used = $1 WHERE token_hash = $2 AND used = $3 AND expires_at > $4"
            " RETURNING member_id, password_hash",
            {text(LinkUsed), std::string(tokenHash), text(LinkUnused), text(now)});
    if (rows.empty()) return std::nullopt;
    const std::int64_t member = number(rows[0][0]);
    if (rows[0][1]) setPasswordHash(member, textOf(rows[0][1]));
    run("UPDATE members SET confirmed_at = $1 WHERE id = $2 AND confirmed_at IS NULL",
        {text(now), text(member)});
    // The member's scores and recruit come onto the boards.
    moveBoards();
    return member;
}

MailedLink SqlStorage::confirmationLink(std::string_view tokenHash, std::int64_t now) {
    return linkOf(run("SELECT member_id, used, expires_at FROM confirmations WHERE token_hash = $1",
                      {std::string(tokenHash)}),
                  now);
}

void SqlStorage::addSession(std::string_view nameHash, std::int64_t memberId, std::int64_t expiresAt,
                            std::int64_t now) {
    run("DELETE FROM member_sessions WHERE expires_at <= $1", {text(now)});
    run("INSERT INTO member_sessions (name_hash, member_id, expires_at) VALUES ($1, $2, $3)",
        {std::string(nameHash), text(memberId), text(expiresAt)});
}

std::optional<Member> SqlStorage::sessionMember(std::string_view nameHash, std::int64_t now) {
    const auto rows =
        run("SELECT m.id, m.email, m.password_hash, m.confirmed_at FROM member_sessions s"
            " JOIN members m ON m.id = s.member_id WHERE s.name_hash = $1 AND s.expires_at > $2",
            {std::string(nameHash), text(now)});
    if (rows.empty()) return std::nullopt;
    return Member{number(rows[0][0]), textOf(rows[0][1]), textOf(rows[0][2]), rows[0][3].has_value()};
}

void SqlStorage::endSessions(std::int64_t memberId) {
    run("DELETE FROM member_sessions WHERE member_id = $1", {text(memberId)});
}

std::optional<Member> SqlStorage::memberById(std::int64_t memberId) {
    const auto rows =
        run("SELECT id, email, password_hash, confirmed_at FROM members WHERE id = $1 AND email <> ''",
            {text(memberId)});
    if (rows.empty()) return std::nullopt;
    return Member{number(rows[0][0]), textOf(rows[0][1]), textOf(rows[0][2]), rows[0][3].has_value()};
}

std::vector<RecordedScore> SqlStorage::scoresOf(std::int64_t memberId, std::size_t limit) {
    const auto rows =
        run("SELECT score, elapsed_ms, recorded_at, level, verified FROM scores WHERE member_id = $1"
            " ORDER BY recorded_at DESC, id DESC LIMIT $2",
            {text(memberId), text(static_cast<std::int64_t>(limit))});
    std::vector<RecordedScore> scores;
    for (const auto& row : rows) {
        RecordedScore score;
        score.memberId = memberId;
        score.report.score = static_cast<std::int32_t>(number(row[0]));
        score.report.elapsedMs = static_cast<std::int32_t>(number(row[1]));
        score.recordedAt = number(row[2]);
        if (row[3]) score.level = static_cast<std::int32_t>(number(row[3]));
        score.verified = number(row[4]) != 0;
        scores.push_back(score);
    }
    return scores;
}

void SqlStorage::setPasswordHash(std::int64_t memberId, std::string_view passwordHash) {
    run("UPDATE members SET password_hash = $1 WHERE id = $2", {std::string(passwordHash), text(memberId)});
}

template <typename Work>
auto SqlStorage::inTransaction(Work work) {
    Lease lease(*this);
    SqlConnection& connection = *lease;
    connection.run(connection.dialect() == SqlDialect::Postgres ? "BEGIN" : "BEGIN IMMEDIATE");
    try {
        auto result = work(connection);
        connection.run("COMMIT");
        return result;
    } catch (...) {
        connection.run("ROLLBACK");
        throw;
    }
}

bool SqlStorage::recordScore(const RecordedScore& score, const ScoreReplay& replay) {
    const GameReport& r = score.report;
    const bool recorded = inTransaction([&](SqlConnection& connection) {
        const auto rows = connection.run(
            "INSERT INTO scores (member_id, score, elapsed_ms, speed, processor, fingerprint, byte_count,"
            " recorded_at, verified, replay, replay_key, level)"
            " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12)"
            " ON CONFLICT (member_id, score, elapsed_ms) DO NOTHING RETURNING id",
            {text(score.memberId), text(r.score), text(r.elapsedMs), text(r.speed), r.processor,
             text(r.fingerprint), text(r.byteCount), text(score.recordedAt), text(replay.verified ? 1 : 0),
             replay.file.empty() ? SqlValue() : SqlValue(replay.file),
             replay.key.empty() ? SqlValue() : SqlValue(replay.key),
             replay.verified && replay.level > 0 ? SqlValue(text(replay.level)) : SqlValue()});
        if (rows.empty()) return false;
        bool raised = false;
        // Every score counts for the bests of all scores, a verified one for the verified bests too.
        // The table names are the code's own.
        struct Bests {
            std::string bests;
            std::string allTime;
        };
        for (const auto& [bests, allTime] :
             {Bests{"daily_bests", "all_time_bests"}, Bests{"verified_bests", "verified_all_time_bests"}}) {
            if (bests == "verified_bests" && !replay.verified) continue;
            // A new best of all time is a new best of its day as well, so the version moves by the day's.
            connection.run("INSERT INTO " + allTime +
                               " (member_id, score, recorded_at, score_id) VALUES ($1, $2, $3, $4)"
                               " ON CONFLICT (member_id) DO UPDATE SET score = excluded.score,"
                               " recorded_at = excluded.recorded_at, score_id = excluded.score_id"
                               " WHERE excluded.score > " +
                               allTime + ".score",
                           {text(score.memberId), text(r.score), text(score.recordedAt), textOf(rows[0][0])});
            raised |=
                !connection
                     .run("INSERT INTO " + bests +
                              " (day, member_id, score, recorded_at, score_id) VALUES ($1, $2, $3, $4, $5)"
                              " ON CONFLICT (day, member_id) DO UPDATE SET score = excluded.score,"
                              " recorded_at = excluded.recorded_at, score_id = excluded.score_id"
                              " WHERE excluded.score > " +
                              bests + ".score RETURNING day",
                          {text(score.recordedAt / SecondsPerDay), text(score.memberId), text(r.score),
                           text(score.recordedAt), textOf(rows[0][0])})
                     .empty();
        }
        if (raised) connection.run(MoveBoards);
        return true;
    });
    // Told whether it moved or not: the version is only asked again.
    boardsVersion_.moved();
    return recorded;
}

void SqlStorage::keepSuspectForm(const SuspectForm& form) {
    const GameReport& r = form.report;
    run("INSERT INTO suspect_forms (member_id, reason, score, elapsed_ms, speed, processor, fingerprint,"
        " byte_count, client, received_at, replay) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11)",
        {text(form.memberId), form.reason, text(r.score), text(r.elapsedMs), text(r.speed), r.processor,
         text(r.fingerprint), text(r.byteCount), form.client, text(form.receivedAt),
         form.replay.empty() ? SqlValue() : SqlValue(form.replay)});
}

std::vector<SuspectForm> SqlStorage::suspectForms(std::size_t limit) {
    const auto rows = run(
        "SELECT f.member_id, m.email, f.reason, f.score, f.elapsed_ms, f.speed, f.processor, f.fingerprint,"
        " f.byte_count, f.client, f.received_at, f.replay FROM suspect_forms f JOIN members m ON m.id = f.member_id"
        " ORDER BY f.id LIMIT $1",
        {text(static_cast<std::int64_t>(limit))});
    std::vector<SuspectForm> forms;
    for (const auto& row : rows) {
        SuspectForm form;
        form.memberId = number(row[0]);
        form.email = textOf(row[1]);
        form.reason = textOf(row[2]);
        form.report = {
            static_cast<std::int32_t>(number(row[3])),  static_cast<std::int32_t>(number(row[4])),
            static_cast<std::int32_t>(number(row[5])),  textOf(row[6]),
            static_cast<std::uint32_t>(number(row[7])), static_cast<std::uint32_t>(number(row[8]))};
        form.client = textOf(row[9]);
        form.receivedAt = number(row[10]);
        if (row[11]) form.replay = textOf(row[11]);
        forms.push_back(std::move(form));
    }
    return forms;
}

void SqlStorage::addPasswordReset(std::int64_t memberId, std::string_view tokenHash, std::int64_t expiresAt) {
    run("UPDATE password_resets SET used = $1 WHERE member_id = $2 AND used = $3",
        {text(LinkSuperseded), text(memberId), text(LinkUnused)});
    run("INSERT INTO password_resets (token_hash, member_id, expires_at) VALUES ($1, $2, $3)",
        {std::string(tokenHash), text(memberId), text(expiresAt)});
}

std::optional<std::int64_t> SqlStorage::usePasswordReset(std::string_view tokenHash, std::int64_t now) {
    const auto rows =
        run("UPDATE password_resets SET used = $1 WHERE token_hash = $2 AND used = $3 AND expires_at > $4"
            " RETURNING member_id",
            {text(LinkUsed), std::string(tokenHash), text(LinkUnused), text(now)});
    if (rows.empty()) return std::nullopt;
    return number(rows[0][0]);
}

MailedLink SqlStorage::passwordResetLink(std::string_view tokenHash, std::int64_t now) {
    return linkOf(run("SELECT member_id, used, expires_at FROM password_resets WHERE token_hash = $1",
                      {std::string(tokenHash)}),
                  now);
}

std::vector<Standing> SqlStorage::bestScores(std::int64_t from, std::int64_t to, std::size_t limit,
                                             bool withUnverified) {
    const bool wholeDays = from % SecondsPerDay == 0 && to % SecondsPerDay == 0;
    // The table and the condition are the code's own, never the sender's.
    const std::string bests = withUnverified ? "daily_bests" : "verified_bests";
    const std::string onlyVerified = withUnverified ? "" : " AND s.verified = 1";
    const auto rows =
        wholeDays
            ? run("SELECT m.email, b.score, b.recorded_at, s.verified, CASE WHEN s.replay IS NULL THEN 0 ELSE s.id END,"
                  " s.level FROM"
                  " (SELECT member_id, score,"
                  " recorded_at, score_id, ROW_NUMBER() OVER"
                  " (PARTITION BY member_id ORDER BY score DESC, recorded_at, score_id) AS place FROM " +
                      bests +
                      " WHERE day >= $1 AND day < $2) b JOIN members m ON m.id = b.member_id"
                      " JOIN scores s ON s.id = b.score_id"
                      " WHERE place = 1 AND m.confirmed_at IS NOT NULL"
                      " ORDER BY b.score DESC, b.recorded_at, b.score_id LIMIT $3",
                  {text(from / SecondsPerDay), text(to / SecondsPerDay),
                   text(static_cast<std::int64_t>(limit))})
            : run("SELECT email, score, recorded_at, verified, replay_id, level FROM (SELECT m.email, s.score,"
                  " s.recorded_at, s.id, s.verified, CASE WHEN s.replay IS NULL THEN 0 ELSE s.id END AS replay_id,"
                  " s.level, ROW_NUMBER() OVER"
                  " (PARTITION BY s.member_id ORDER BY s.score DESC, s.recorded_at, s.id) AS place FROM scores s"
                  " JOIN members m ON m.id = s.member_id WHERE s.recorded_at >= $1 AND s.recorded_at < $2"
                  " AND m.confirmed_at IS NOT NULL" +
                      onlyVerified + ") best WHERE place = 1 ORDER BY score DESC, recorded_at, id LIMIT $3",
                  {text(from), text(to), text(static_cast<std::int64_t>(limit))});
    return standingsOf(rows);
}

std::vector<Standing> SqlStorage::allTimeBests(std::size_t limit, bool withUnverified) {
    // The table is the code's own, never the sender's.
    const std::string bests = withUnverified ? "all_time_bests" : "verified_all_time_bests";
    return standingsOf(run(
        "SELECT m.email, b.score, b.recorded_at, s.verified, CASE WHEN s.replay IS NULL THEN 0 ELSE s.id END,"
        " s.level FROM " +
            bests +
            " b JOIN members m ON m.id = b.member_id JOIN scores s ON s.id = b.score_id"
            " WHERE m.confirmed_at IS NOT NULL ORDER BY b.score DESC, b.recorded_at, b.score_id LIMIT $1",
        {text(static_cast<std::int64_t>(limit))}));
}

bool SqlStorage::replayOfAnotherMember(std::string_view replayKey, std::int64_t memberId) {
    return !run("SELECT 1 FROM scores WHERE replay_key = $1 AND member_id <> $2 LIMIT 1",
                {std::string(replayKey), text(memberId)})
                .empty();
}

std::optional<std::string> SqlStorage::scoreReplay(std::int64_t id) {
    const auto rows = run("SELECT replay FROM scores WHERE id = $1 AND replay IS NOT NULL", {text(id)});
    if (rows.empty()) return std::nullopt;
    return textOf(rows[0][0]);
}

std::int64_t SqlStorage::boardsVersion() {
    return boardsVersion_.current();
}

void SqlStorage::moveBoards() {
    run(MoveBoards);
    boardsVersion_.moved();
}

std::vector<Standing> SqlStorage::topRecruiters(std::int64_t from, std::int64_t to, std::size_t limit) {
    const auto rows = run(
        "SELECT r.email, COUNT(DISTINCT n.mailbox_key) AS recruits, MAX(n.joined_at) AS latest FROM members n"
        " JOIN members r ON r.id = n.recruiter_id WHERE n.joined_at >= $1 AND n.joined_at < $2"
        " AND n.confirmed_at IS NOT NULL AND r.confirmed_at IS NOT NULL AND n.mailbox_key <> r.mailbox_key"
        " GROUP BY r.id, r.email ORDER BY recruits DESC, latest, r.id LIMIT $3",
        {text(from), text(to), text(static_cast<std::int64_t>(limit))});
    std::vector<Standing> standings;
    for (const auto& row : rows) standings.push_back({textOf(row[0]), number(row[1]), number(row[2])});
    return standings;
}

std::string SqlStorage::lastingValue(std::string_view name, std::string_view initial) {
    run("INSERT INTO lasting_values (name, value) VALUES ($1, $2) ON CONFLICT (name) DO NOTHING",
        {std::string(name), std::string(initial)});
    const auto rows = run("SELECT value FROM lasting_values WHERE name = $1", {std::string(name)});
    if (rows.empty()) throw std::runtime_error("a lasting value of the service is missing");
    return textOf(rows[0][0]);
}

bool SqlStorage::queueMail(const QueuedMail& mail, std::string_view recipientKey, std::string_view client,
                           const MailCaps& caps, std::int64_t now) {
    return inTransaction([&](SqlConnection& connection) {
        // One queuing at a time over every process, so that two side by side cannot both take the last one.
        if (connection.dialect() == SqlDialect::Postgres)
            connection.run("SELECT pg_advisory_xact_lock(725002)");
        const std::string hourAgo = text(now - 3600);
        const auto count = [&](const char* column, std::string_view value) {
            return number(connection.run(
                std::string("SELECT COUNT(*) FROM mail_queue WHERE ") + column + " = $1 AND queued_at > $2",
                {std::string(value), hourAgo})[0][0]);
        };
        if (count("recipient_key", recipientKey) >= caps.perRecipient) return false;
        if (!client.empty() && count("client", client) >= caps.perClient) return false;
        connection.run(
            "INSERT INTO mail_queue (recipient, recipient_key, client, message, queued_at, next_attempt_at)"
            " VALUES ($1, $2, $3, $4, $5, $5)",
            {mail.recipient, std::string(recipientKey), std::string(client), mail.message, text(now)});
        return true;
    });
}

std::optional<QueuedMail> SqlStorage::claimMail(std::int64_t now, std::int64_t claimedUntil) {
    Lease lease(*this);
    SqlConnection& connection = *lease;
    const bool postgres = connection.dialect() == SqlDialect::Postgres;
    const auto rows = connection.run(
        std::string("UPDATE mail_queue SET attempts = attempts + 1, claimed_until = $1 WHERE id = (SELECT id"
                    " FROM mail_queue WHERE sent_at IS NULL AND given_up = 0 AND next_attempt_at <= $2"
                    " AND claimed_until <= $2 ORDER BY id LIMIT 1") +
            (postgres ? " FOR UPDATE SKIP LOCKED" : "") + ") RETURNING id, recipient, message, attempts",
        {text(claimedUntil), text(now)});
    if (rows.empty()) return std::nullopt;
    return QueuedMail{number(rows[0][0]), textOf(rows[0][1]), textOf(rows[0][2]), number(rows[0][3])};
}

void SqlStorage::mailSent(std::int64_t id, std::int64_t now) {
    run("UPDATE mail_queue SET sent_at = $1 WHERE id = $2", {text(now), text(id)});
    // Past the hour of the caps, a sent mail has served its purpose.
    run("DELETE FROM mail_queue WHERE sent_at < $1", {text(now - SecondsPerDay)});
}

void SqlStorage::mailFailed(std::int64_t id, std::int64_t nextAttemptAt, bool giveUp) {
    run("UPDATE mail_queue SET next_attempt_at = $1, claimed_until = 0, given_up = $2 WHERE id = $3",
        {text(nextAttemptAt), giveUp ? "1" : "0", text(id)});
}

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

SqlStorage::TokenBuckets::TokenBuckets(const std::string& table, bool refuseShort)
    : take(takeStatement(table, refuseShort)), cleanup("DELETE FROM " + table + " WHERE filled_ms < $1") {}

std::optional<double> SqlStorage::takeTokens(TokenBuckets& buckets, std::string_view client,
                                             unsigned perMinute, unsigned taken, std::int64_t nowMs) {
    const auto rows = run(buckets.take, {std::string(client), text(perMinute), text(taken), text(nowMs)});
    // Now and then the buckets full again by now are forgotten, so that the table stays small.
    if (++buckets.takesSinceCleanup % 1000 == 0) run(buckets.cleanup, {text(nowMs - 60000)});
    if (rows.empty()) return std::nullopt;
    return std::stod(textOf(rows[0][0]));
}

bool SqlStorage::takeFormToken(std::string_view client, unsigned perMinute, std::int64_t nowMs) {
    return takeTokens(formBuckets_, client, perMinute, 1, nowMs).has_value();
}

double SqlStorage::takeReadTokens(std::string_view client, unsigned perMinute, unsigned taken,
                                  std::int64_t nowMs) {
    return takeTokens(readBuckets_, client, perMinute, taken, nowMs).value();
}

std::int64_t SqlStorage::mailsWaiting() {
    return number(run("SELECT COUNT(*) FROM mail_queue WHERE sent_at IS NULL AND given_up = 0")[0][0]);
}

void SqlStorage::endMembership(std::int64_t memberId) {
    inTransaction([&](SqlConnection& connection) {
        const std::vector<SqlValue> member = {text(memberId)};
        const auto rows = connection.run("SELECT email_key FROM members WHERE id = $1", member);
        if (rows.empty()) return false;
        connection.run("DELETE FROM mail_queue WHERE recipient_key = $1", {textOf(rows[0][0])});
        connection.run("DELETE FROM password_resets WHERE member_id = $1", member);
        connection.run("DELETE FROM confirmations WHERE member_id = $1", member);
        connection.run("DELETE FROM member_sessions WHERE member_id = $1", member);
        connection.run("UPDATE suspect_forms SET client = '' WHERE member_id = $1", member);
        // The row stays for the scores and recruits that name it, with nothing of the person left.
        const std::string nobody = "slutat:" + text(memberId);
        connection.run(
            "UPDATE members SET email = '', email_key = $1, mailbox_key = $1, password_hash = '',"
            " confirmed_at = NULL WHERE id = $2",
            {nobody, text(memberId)});
        connection.run(MoveBoards);
        return true;
    });
    boardsVersion_.moved();
}

std::unique_ptr<Storage> openStorage(const std::string& database) {
    if (database.starts_with("postgresql://") || database.starts_with("postgres://")) {
        return std::make_unique<SqlStorage>([database] { return openPostgresConnection(database); });
    }
    return std::make_unique<SqlStorage>([database] { return openSqliteConnection(database); });
}

}  // namespace service
