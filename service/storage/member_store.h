// The members, the links mailed to them (to confirm an address, to set a new
// password), their logins on the pages, and the end of a membership.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace service {

class BoardsVersion;
class SqlPool;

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

class MemberStore {
public:
    MemberStore(SqlPool& pool, BoardsVersion& boards) : pool_(pool), boards_(boards) {}

    // `emailKey` is the address in lower case, as members are told apart.
    std::optional<Member> findMember(std::string_view emailKey);
    // The new member's id, or nothing when the address is taken. A member who joins on
    // the pages is unconfirmed until the link mailed to the address is used; one added
    // otherwise (by the operator) is confirmed as it is added.
    std::optional<std::int64_t> addMember(std::string_view email, std::string_view emailKey,
                                          std::string_view passwordHash,
                                          std::optional<std::int64_t> recruiterId, std::int64_t joinedAt,
                                          bool confirmed = true);
    std::optional<Member> memberById(std::int64_t memberId);
    void setPasswordHash(std::int64_t memberId, std::string_view passwordHash);
    // Ends a membership: the address, the password and every link and mail of the member
    // are gone, the member's scores stay without a name and leave the boards.
    void endMembership(std::int64_t memberId);

    // Ends the membership of every member who joined before `joinedBefore` and never
    // confirmed the address; how many there were.
    std::size_t endUnconfirmedMembers(std::int64_t joinedBefore);

    // Until confirmed, a member is on no leaderboard and counts for no recruiter; the
    // scores recorded meanwhile wait, and show once the member is. A new link ends the
    // member's earlier ones; `passwordHash`, when not empty, becomes the member's password
    // when the link is followed.
    void addConfirmation(std::int64_t memberId, std::string_view tokenHash, std::int64_t expiresAt,
                         std::string_view passwordHash = "");
    // Confirms the member whose link this is, once; the member's id.
    std::optional<std::int64_t> useConfirmation(std::string_view tokenHash, std::int64_t now);
    MailedLink confirmationLink(std::string_view tokenHash, std::int64_t now);

    // A new link ends the member's earlier ones.
    void addPasswordReset(std::int64_t memberId, std::string_view tokenHash, std::int64_t expiresAt);
    // The member whose reset this is, once.
    std::optional<std::int64_t> usePasswordReset(std::string_view tokenHash, std::int64_t now);
    MailedLink passwordResetLink(std::string_view tokenHash, std::int64_t now);

    // A member's login, by the hash of the name its cookie gives, until `expiresAt`; the
    // sessions that ended by `now` go.
    void addSession(std::string_view nameHash, std::int64_t memberId, std::int64_t expiresAt,
                    std::int64_t now);
    // The member of a session that lasts at `now`.
    std::optional<Member> sessionMember(std::string_view nameHash, std::int64_t now);
    // Ends every session of the member, on every instance.
    void endSessions(std::int64_t memberId);

private:
    SqlPool& pool_;
    BoardsVersion& boards_;
};

}  // namespace service
