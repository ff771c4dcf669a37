// A member logged in on the pages: a cookie with the member's id, when it ends, and a
// code made with the service's key over both and the member's password hash, so that
// it cannot be made up and a new password ends every earlier login.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "service/http/web_exchange.h"
#include "service/storage/storage.h"

namespace service {

constexpr char MemberCookie[] = "frosto_medlem";
constexpr std::int64_t MemberLoginSeconds = 3600;

class MemberSession {
public:
    MemberSession(const std::string& keyHex, bool secureCookie);

    // The Set-Cookie value that logs `member` in until an hour after `now`.
    std::string loginCookie(const Member& member, std::int64_t now) const;
    // The Set-Cookie value that logs out.
    std::string logoutCookie() const;
    // The member the request's cookie logs in, while it is good.
    std::optional<Member> member(const WebRequest& request, Storage& storage, std::int64_t now) const;

private:
    std::string code(std::int64_t memberId, std::int64_t endsAt, const std::string& passwordHash) const;
    std::string attributes() const;

    std::string key_;
    bool secureCookie_;
};

}  // namespace service
