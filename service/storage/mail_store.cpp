/*
 * Runs the mail queue as rows that go from waiting to claimed, and then to sent, due again or
 * given up. queueMail adds a row within the hourly caps, claimMail takes one for a limited time,
 * and mailSent or mailFailed closes the attempt by the id claimMail gave. A claim nobody closes
 * lapses when its time is out, and the mail can be taken again.
 */
#include "service/storage/mail_store.h"

#include "service/basics/calendar.h"
#include "service/storage/sql_pool.h"

namespace service {

bool MailStore::queueMail(const QueuedMail& mail, std::string_view recipientKey, std::string_view client,
                          const MailCaps& caps, std::int64_t now) {
    return pool_.inTransaction([&](SqlConnection& connection) {
        // One queuing at a time over every process, so that two side by side cannot both take the last one.
        SqlPool::hold(connection, AdvisoryLock::MailQueuing);
        const std::string hourAgo = sqlText(now - 3600);
        // Waiting, sent and given-up mails all count towards a cap. `column` goes into the SQL
        // text as it stands, so pass only literals; the value is bound.
        const auto count = [&](const char* column, std::string_view value) {
            return connection
                .run(std::string("SELECT COUNT(*) AS mails FROM mail_queue WHERE ") + column +
                         " = $1 AND queued_at > $2",
                     {std::string(value), hourAgo})[0]
                .number("mails");
        };
        // With a cap of 3, the third mail finds 2 and goes in; the fourth finds 3 and is refused.
        if (count("recipient_key", recipientKey) >= caps.perRecipient) return false;
        if (!client.empty() && count("client", client) >= caps.perClient) return false;
        connection.run(
            "INSERT INTO mail_queue (recipient, recipient_key, client, message, queued_at, next_attempt_at)"
            " VALUES ($1, $2, $3, $4, $5, $5)",
            {mail.recipient, std::string(recipientKey), std::string(client), mail.message, sqlText(now)});
        return true;
    });
}

std::optional<QueuedMail> MailStore::claimMail(std::int64_t now, std::int64_t claimedUntil) {
    SqlPool::Lease lease(pool_);
    SqlConnection& connection = *lease;
    // On Postgres, SKIP LOCKED lets two workers take different mails instead of both going for the
    // same oldest one.
    const bool postgres = connection.dialect() == SqlDialect::Postgres;
    // The attempt is counted when the mail is taken, so a worker that stops halfway has still used
    // one.
    const auto rows = connection.run(
        std::string("UPDATE mail_queue SET attempts = attempts + 1, claimed_until = $1 WHERE id = (SELECT id"
                    " FROM mail_queue WHERE sent_at IS NULL AND given_up = 0 AND next_attempt_at <= $2"
                    " AND claimed_until <= $2 ORDER BY id LIMIT 1") +
            (postgres ? " FOR UPDATE SKIP LOCKED" : "") + ") RETURNING id, recipient, message, attempts",
        {sqlText(claimedUntil), sqlText(now)});
    if (rows.empty()) return std::nullopt;
    const SqlRow& row = rows[0];
    return QueuedMail{row.number("id"), row.text("recipient"), row.text("message"), row.number("attempts")};
}

void MailStore::mailSent(std::int64_t id, std::int64_t now) {
    pool_.run("UPDATE mail_queue SET sent_at = $1 WHERE id = $2", {sqlText(now), sqlText(id)});
    // Past the hour of the caps, a sent mail has served its purpose.
    pool_.run("DELETE FROM mail_queue WHERE sent_at < $1", {sqlText(now - SecondsPerDay)});
}

// Clearing the claim leaves next_attempt_at alone to decide when the mail is due. Giving up keeps
// the row but hides it from claimMail and mailsWaiting.
void MailStore::mailFailed(std::int64_t id, std::int64_t nextAttemptAt, bool giveUp) {
    pool_.run("UPDATE mail_queue SET next_attempt_at = $1, claimed_until = 0, given_up = $2 WHERE id = $3",
              {sqlText(nextAttemptAt), giveUp ? "1" : "0", sqlText(id)});
}

std::int64_t MailStore::mailsWaiting() {
    return pool_.run("SELECT COUNT(*) AS mails FROM mail_queue WHERE sent_at IS NULL AND given_up = 0")[0]
        .number("mails");
}

}  // namespace service
