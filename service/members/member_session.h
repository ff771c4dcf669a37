// A member logged in on the pages: a cookie that names a session kept in the
// database (by the hash of its name), so that logging out, a new password or the
// end of the membership ends every session of the member at once, on every instance.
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
    explicit MemberSession(bool secureCookie) : secureCookie_(secureCookie) {}

    // Logs `member` in until an hour after `now`: a new session, and the Set-Cookie value that names it.
    std::string logIn(const Member& member, Storage& storage, std::int64_t now) const;
    // The Set-Cookie value that logs out.
    std::string logoutCookie() const;
    // The member the request's cookie logs in, while its session lasts.
    std::optional<Member> member(const WebRequest& request, Storage& storage, std::int64_t now) const;

private:
    std::string attributes() const;

    bool secureCookie_;
};

}  // namespace service
