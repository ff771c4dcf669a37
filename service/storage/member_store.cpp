/*
 * Keeps members, their mailed links and their sessions in SQL. A new link supersedes the member's
 * unused ones of its kind and is spent by one UPDATE that succeeds once; confirmationLink and
 * passwordResetLink only read what became of it. Ending a membership empties the member's row
 * instead of deleting it, so the lookups by id and by session pass over rows with an empty email.
 * A confirmed recruit, a confirmation and an ended membership also move the boards' version.
 */
#include "service/storage/member_store.h"

#include "service/members/member_rules.h"
#include "service/storage/boards_version.h"
#include "service/storage/sql_pool.h"

namespace service {

namespace {

// memberOf reads these columns by name. sessionMember spells out the same four with a table
// prefix, so a change here is needed there too.
constexpr const char* MemberColumns = "SELECT id, email, password_hash, confirmed_at FROM members";

std::optional<Member> memberOf(const std::vector<SqlRow>& rows) {
    if (rows.empty()) return std::nullopt;
    const SqlRow& row = rows[0];
    return Member{row.number("id"), row.text("email"), row.text("password_hash"),
                  !row.isNull("confirmed_at")};
}

// How a mailed link's row tells what became of it.
constexpr int LinkUnused = 0;
// These numbers are stored in the `used` column, so changing one changes the meaning of rows
// already written.
constexpr int LinkUsed = 1;
// Set on an unused link when a newer one of its kind is made for the same member.
constexpr int LinkSuperseded = 2;

// Used and superseded are judged before expiry, so a link that was used and has since run out
// still says Used. One that expires exactly at `now` is Expired, which agrees with the `expires_at
// > $4` of the statements that spend links. An unknown token gives a default MailedLink.
MailedLink linkOf(const std::vector<SqlRow>& rows, std::int64_t now) {
    if (rows.empty()) return {};
    const std::int64_t used = rows[0].number("used");
    const LinkState state = used == LinkUsed                      ? LinkState::Used
                            : used == LinkSuperseded              ? LinkState::Superseded
                            : rows[0].number("expires_at") <= now ? LinkState::Expired
                                                                  : LinkState::Good;
    return {state, rows[0].number("member_id")};
}

}  // namespace

std::optional<Member> MemberStore::findMember(std::string_view emailKey) {
    return memberOf(pool_.run(std::string(MemberColumns) + " WHERE email_key = $1", {std::string(emailKey)}));
}

// The row of an ended membership is still there with an empty email; the test on it makes such an
// id count as no member.
std::optional<Member> MemberStore::memberById(std::int64_t memberId) {
    return memberOf(
        pool_.run(std::string(MemberColumns) + " WHERE id = $1 AND email <> ''", {sqlText(memberId)}));
}

// The conflict on email_key settles two joins with one address: the later insert adds nothing,
// returns no row and gives nullopt. Without `confirmed`, confirmed_at stays null until
// useConfirmation sets it.
std::optional<std::int64_t> MemberStore::addMember(std::string_view email, std::string_view emailKey,
                                                   std::string_view passwordHash,
                                                   std::optional<std::int64_t> recruiterId,
                                                   std::int64_t joinedAt, bool confirmed) {
    const auto rows = pool_.run(
        "INSERT INTO members (email, email_key, mailbox_key, password_hash, recruiter_id, joined_at, confirmed_at)"
        " VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (email_key) DO NOTHING RETURNING id",
        {std::string(email), std::string(emailKey), mailboxKey(emailKey), std::string(passwordHash),
         recruiterId ? SqlValue(sqlText(*recruiterId)) : SqlValue(), sqlText(joinedAt),
         confirmed ? SqlValue(sqlText(joinedAt)) : SqlValue()});
    if (rows.empty()) return std::nullopt;
    // A confirmed recruit changes the bonus board.
    if (recruiterId && confirmed) boards_.move();
    return rows[0].number("id");
}

// Changes the hash alone; the member's open sessions last until they expire or endSessions is
// called.
void MemberStore::setPasswordHash(std::int64_t memberId, std::string_view passwordHash) {
    pool_.run("UPDATE members SET password_hash = $1 WHERE id = $2",
              {std::string(passwordHash), sqlText(memberId)});
}

void MemberStore::endMembership(std::int64_t memberId) {
    // One transaction, so that a failure partway cannot leave a member half removed.
    pool_.inTransaction([&](SqlConnection& connection) {
        const std::vector<SqlValue> member = {sqlText(memberId)};
        // The key must be read before the UPDATE below overwrites it: queued mails and login
        // attempts are found by address, not by member id.
        const auto rows = connection.run("SELECT email_key FROM members WHERE id = $1", member);
        if (rows.empty()) return false;
        connection.run("DELETE FROM mail_queue WHERE recipient_key = $1", {rows[0].text("email_key")});
        connection.run("DELETE FROM password_resets WHERE member_id = $1", member);
        connection.run("DELETE FROM confirmations WHERE member_id = $1", member);
        connection.run("DELETE FROM member_sessions WHERE member_id = $1", member);
        connection.run("DELETE FROM login_addresses WHERE member_id = $1", member);
        connection.run("DELETE FROM login_attempts WHERE email_key = $1", {rows[0].text("email_key")});
        connection.run("UPDATE suspect_forms SET client = '' WHERE member_id = $1", member);
        // The row stays for the scores and recruits that name it, with nothing of the person left.
        const std::string nobody = "slutat:" + sqlText(memberId);
        // The id keeps the new key unique: member 42 becomes slutat:42. The old address is thereby
        // free for a new membership.
        connection.run(
            "UPDATE members SET email = '', email_key = $1, mailbox_key = $1, password_hash = '',"
            " confirmed_at = NULL WHERE id = $2",
            {nobody, sqlText(memberId)});
        // Moved inside the transaction, so the new version and the emptied row become visible
        // together; version_ is told only after it.
        BoardsVersion::move(connection);
        return true;
    });
    boards_.moved();
}

// endMembership sets confirmed_at to null, so without the test on email every ended member would
// be found and ended again on each call.
std::size_t MemberStore::endUnconfirmedMembers(std::int64_t joinedBefore) {
    const auto rows =
        pool_.run("SELECT id FROM members WHERE confirmed_at IS NULL AND joined_at < $1 AND email <> ''",
                  {sqlText(joinedBefore)});
    // Each membership ends in its own transaction, so those already ended stay ended if a later
    // one throws.
    for (const auto& row : rows) endMembership(row.number("id"));
    return rows.size();
}

void MemberStore::addConfirmation(std::int64_t memberId, std::string_view tokenHash, std::int64_t expiresAt,
                                  std::string_view passwordHash) {
    // Older links are superseded before the insert; the other way round, the new link would be
    // superseded too.
    pool_.run("UPDATE confirmations SET used = $1 WHERE member_id = $2 AND used = $3",
              {sqlText(LinkSuperseded), sqlText(memberId), sqlText(LinkUnused)});
    pool_.run(
        "INSERT INTO confirmations (token_hash, member_id, expires_at, password_hash) VALUES ($1, $2, $3, $4)",
        {std::string(tokenHash), sqlText(memberId), sqlText(expiresAt),
         passwordHash.empty() ? SqlValue() : SqlValue(std::string(passwordHash))});
}

// Test and spending are one UPDATE, so of two requests with the same link only one gets the row;
// the other gets nullopt, as does an expired, superseded or unknown link.
std::optional<std::int64_t> MemberStore::useConfirmation(std::string_view tokenHash, std::int64_t now) {
    const auto rows = pool_.run(
        "UPDATE confirmations SET used = $1 WHERE token_hash = $2 AND used = $3 AND expires_at > $4"
        " RETURNING member_id, password_hash",
        {sqlText(LinkUsed), std::string(tokenHash), sqlText(LinkUnused), sqlText(now)});
    if (rows.empty()) return std::nullopt;
    const std::int64_t member = rows[0].number("member_id");
    // One who joined again chose a new password then; it holds from now.
    if (!rows[0].isNull("password_hash")) setPasswordHash(member, rows[0].text("password_hash"));
    // The null test keeps the first confirmation time when a member already confirmed follows
    // another link.
    pool_.run("UPDATE members SET confirmed_at = $1 WHERE id = $2 AND confirmed_at IS NULL",
              {sqlText(now), sqlText(member)});
    // The member's scores and recruit come onto the boards.
    boards_.move();
    return member;
}

// Looking does not spend the link. It may expire or be superseded afterwards, so useConfirmation
// tests it again.
MailedLink MemberStore::confirmationLink(std::string_view tokenHash, std::int64_t now) {
    return linkOf(pool_.run("SELECT member_id, used, expires_at FROM confirmations WHERE token_hash = $1",
                            {std::string(tokenHash)}),
                  now);
}

void MemberStore::addPasswordReset(std::int64_t memberId, std::string_view tokenHash,
                                   std::int64_t expiresAt) {
    pool_.run("UPDATE password_resets SET used = $1 WHERE member_id = $2 AND used = $3",
              {sqlText(LinkSuperseded), sqlText(memberId), sqlText(LinkUnused)});
    pool_.run("INSERT INTO password_resets (token_hash, member_id, expires_at) VALUES ($1, $2, $3)",
              {std::string(tokenHash), sqlText(memberId), sqlText(expiresAt)});
}

// Spends the link and names its member, but sets no password: that is left to the caller, through
// setPasswordHash.
std::optional<std::int64_t> MemberStore::usePasswordReset(std::string_view tokenHash, std::int64_t now) {
    const auto rows = pool_.run(
        "UPDATE password_resets SET used = $1 WHERE token_hash = $2 AND used = $3 AND expires_at > $4"
        " RETURNING member_id",
        {sqlText(LinkUsed), std::string(tokenHash), sqlText(LinkUnused), sqlText(now)});
    if (rows.empty()) return std::nullopt;
    return rows[0].number("member_id");
}

MailedLink MemberStore::passwordResetLink(std::string_view tokenHash, std::int64_t now) {
    return linkOf(pool_.run("SELECT member_id, used, expires_at FROM password_resets WHERE token_hash = $1",
                            {std::string(tokenHash)}),
                  now);
}

void MemberStore::addSession(std::string_view nameHash, std::int64_t memberId, std::int64_t expiresAt,
                             std::int64_t now) {
    // Expired sessions of all members are cleared here, so that they do not pile up.
    pool_.run("DELETE FROM member_sessions WHERE expires_at <= $1", {sqlText(now)});
    pool_.run("INSERT INTO member_sessions (name_hash, member_id, expires_at) VALUES ($1, $2, $3)",
              {std::string(nameHash), sqlText(memberId), sqlText(expiresAt)});
}

// An expired session can keep its row until the next addSession, so the time is tested here as
// well.
std::optional<Member> MemberStore::sessionMember(std::string_view nameHash, std::int64_t now) {
    return memberOf(pool_.run(
        "SELECT m.id, m.email, m.password_hash, m.confirmed_at FROM member_sessions s"
        " JOIN members m ON m.id = s.member_id WHERE s.name_hash = $1 AND s.expires_at > $2 AND m.email <> ''",
        {std::string(nameHash), sqlText(now)}));
}

void MemberStore::endSessions(std::int64_t memberId) {
    pool_.run("DELETE FROM member_sessions WHERE member_id = $1", {sqlText(memberId)});
}

}  // namespace service
