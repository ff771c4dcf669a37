// The members, the links mailed to them (to confirm an address, to set a new
// password), and the end of a membership.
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

    // Until confirmed, a member is on no leaderboard and counts for no recruiter; the
    // scores recorded meanwhile wait, and show once the member is.
    void addConfirmation(std::int64_t memberId, std::string_view tokenHash, std::int64_t expiresAt);
    // Confirms the member whose link this is, once; the member's id.
    std::optional<std::int64_t> useConfirmation(std::string_view tokenHash, std::int64_t now);

    void addPasswordReset(std::int64_t memberId, std::string_view tokenHash, std::int64_t expiresAt);
    // The member whose reset this is, once: the call uses up this and every other reset of the member.
    std::optional<std::int64_t> usePasswordReset(std::string_view tokenHash, std::int64_t now);

private:
    SqlPool& pool_;
    BoardsVersion& boards_;
};

}  // namespace service
