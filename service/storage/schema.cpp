#include "service/storage/schema.h"

#include <iterator>
#include <stdexcept>
#include <string>

#include "service/storage/sql_pool.h"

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
    // What holds back a guesser: the passwords tried for each address in the last hour
    // (those that fitted forgotten), the client addresses each member logged in from,
    // and when the member was last told that someone guesses.
    R"(CREATE TABLE login_attempts (id RowId, email_key TEXT NOT NULL, tried_at BIGINT NOT NULL))",
    R"(CREATE INDEX login_attempts_by_address ON login_attempts (email_key, tried_at))",
    R"(CREATE INDEX login_attempts_by_time ON login_attempts (tried_at))",
    R"(CREATE TABLE login_addresses (member_id RowRef NOT NULL REFERENCES members(id), client TEXT NOT NULL,
       last_at BIGINT NOT NULL, PRIMARY KEY (member_id, client)))",
    R"(CREATE INDEX login_addresses_by_time ON login_addresses (last_at))",
    R"(ALTER TABLE members ADD COLUMN guessing_told_at BIGINT)",
    // The health check writes this one row.
    R"(CREATE TABLE heartbeat (beat_at BIGINT NOT NULL))",
    R"(INSERT INTO heartbeat (beat_at) VALUES (0))",
    // A game is one score, once, ever: what decides it (its opening, and a dealt game's
    // ticket) is claimed by one score. (The replay keys kept before were of the replay's
    // bytes; the games of those scores are claimed as the service plays them again.)
    R"(CREATE TABLE game_claims (claim TEXT PRIMARY KEY, score_id RowRef NOT NULL REFERENCES scores(id)))",
    // When the form came, beside the moment its score counts at (a dealt game's when it was dealt);
    // empty for the scores before, which counted when they came.
    R"(ALTER TABLE scores ADD COLUMN received_at BIGINT)",
    // Played on a seed the service dealt, not on the game's own.
    R"(ALTER TABLE scores ADD COLUMN dealt INTEGER NOT NULL DEFAULT 0)",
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

}  // namespace

void upgradeSchema(SqlConnection& connection) {
    SqlPool::inTransaction(connection, [](SqlConnection& connection) {
        SqlPool::hold(connection, AdvisoryLock::SchemaUpgrade);
        connection.run("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        const auto rows = connection.run("SELECT version FROM schema_version");
        std::size_t version = rows.empty() ? 0 : static_cast<std::size_t>(rows[0].number("version"));
        if (rows.empty()) connection.run("INSERT INTO schema_version (version) VALUES (0)");
        constexpr std::size_t Latest = std::size(SchemaSteps);
        if (version > Latest)
            throw std::runtime_error("the database was made by a newer version of the service");
        const SqlDialect dialect = connection.dialect();
        for (; version < Latest; ++version) connection.run(schemaStep(SchemaSteps[version], dialect));
        connection.run("UPDATE schema_version SET version = $1",
                       {sqlText(static_cast<std::int64_t>(Latest))});
        return true;
    });
}

}  // namespace service
