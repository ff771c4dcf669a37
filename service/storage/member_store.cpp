#include "service/storage/member_store.h"

#include "service/members/member_rules.h"
#include "service/storage/boards_version.h"
#include "service/storage/sql_pool.h"

namespace service {

namespace {

constexpr const char* MemberColumns = "SELECT id, email, password_hash, confirmed_at FROM members";

std::optional<Member> memberOf(const std::vector<SqlRow>& rows) {
    if (rows.empty()) return std::nullopt;
    const SqlRow& row = rows[0];
    return Member{row.number("id"), row.text("email"), row.text("password_hash"),
                  !row.isNull("confirmed_at")};
}

}  // namespace

std::optional<Member> MemberStore::findMember(std::string_view emailKey) {
    return memberOf(pool_.run(std::string(MemberColumns) + " WHERE email_key = $1", {std::string(emailKey)}));
}

std::optional<Member> MemberStore::memberById(std::int64_t memberId) {
    return memberOf(
        pool_.run(std::string(MemberColumns) + " WHERE id = $1 AND email <> ''", {sqlText(memberId)}));
}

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

void MemberStore::setPasswordHash(std::int64_t memberId, std::string_view passwordHash) {
    pool_.run("UPDATE members SET password_hash = $1 WHERE id = $2",
              {std::string(passwordHash), sqlText(memberId)});
}

void MemberStore::endMembership(std::int64_t memberId) {
    pool_.inTransaction([&](SqlConnection& connection) {
        const std::vector<SqlValue> member = {sqlText(memberId)};
        const auto rows = connection.run("SELECT email_key FROM members WHERE id = $1", member);
        if (rows.empty()) return false;
        connection.run("DELETE FROM mail_queue WHERE recipient_key = $1", {rows[0].text("email_key")});
        connection.run("DELETE FROM password_resets WHERE member_id = $1", member);
        connection.run("DELETE FROM confirmations WHERE member_id = $1", member);
        connection.run("DELETE FROM login_addresses WHERE member_id = $1", member);
        connection.run("DELETE FROM login_attempts WHERE email_key = $1", {rows[0].text("email_key")});
        connection.run("UPDATE suspect_forms SET client = '' WHERE member_id = $1", member);
        // The row stays for the scores and recruits that name it, with nothing of the person left.
        const std::string nobody = "slutat:" + sqlText(memberId);
        connection.run(
            "UPDATE members SET email = '', email_key = $1, mailbox_key = $1, password_hash = '',"
            " confirmed_at = NULL WHERE id = $2",
            {nobody, sqlText(memberId)});
        BoardsVersion::move(connection);
        return true;
    });
    boards_.moved();
}

void MemberStore::addConfirmation(std::int64_t memberId, std::string_view tokenHash, std::int64_t expiresAt) {
    pool_.run("INSERT INTO confirmations (token_hash, member_id, expires_at) VALUES ($1, $2, $3)",
              {std::string(tokenHash), sqlText(memberId), sqlText(expiresAt)});
}

std::optional<std::int64_t> MemberStore::useConfirmation(std::string_view tokenHash, std::int64_t now) {
    const auto rows =
        pool_.run("DELETE FROM confirmations WHERE token_hash = $1 AND expires_at > $2 RETURNING member_id",
                  {std::string(tokenHash), sqlText(now)});
    if (rows.empty()) return std::nullopt;
    const std::int64_t member = rows[0].number("member_id");
    pool_.run("UPDATE members SET confirmed_at = $1 WHERE id = $2 AND confirmed_at IS NULL",
              {sqlText(now), sqlText(member)});
    pool_.run("DELETE FROM confirmations WHERE member_id = $1", {sqlText(member)});
    // The member's scores and recruit come onto the boards.
    boards_.move();
    return member;
}

void MemberStore::addPasswordReset(std::int64_t memberId, std::string_view tokenHash,
                                   std::int64_t expiresAt) {
    pool_.run("INSERT INTO password_resets (token_hash, member_id, expires_at) VALUES ($1, $2, $3)",
              {std::string(tokenHash), sqlText(memberId), sqlText(expiresAt)});
}

std::optional<std::int64_t> MemberStore::usePasswordReset(std::string_view tokenHash, std::int64_t now) {
    const auto rows = pool_.run(
        "UPDATE password_resets SET used = 1 WHERE token_hash = $1 AND used = 0 AND expires_at > $2"
        " RETURNING member_id",
        {std::string(tokenHash), sqlText(now)});
    if (rows.empty()) return std::nullopt;
    const std::int64_t member = rows[0].number("member_id");
    // A password set by one link ends every other link the member was sent.
    pool_.run("UPDATE password_resets SET used = 1 WHERE member_id = $1", {sqlText(member)});
    return member;
}

}  // namespace service
