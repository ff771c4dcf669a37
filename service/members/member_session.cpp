/*
 * Turns a login into a random cookie name, and a cookie back into its member. The browser gets the
 * name itself while storage is handed only its hash, so logIn and member both pass the name
 * through tokenHash before they touch storage. No session is held here, only whether cookies carry
 * Secure.
 */
#include "service/members/member_session.h"

#include <algorithm>

#include "service/basics/hex.h"

namespace service {

namespace {

constexpr std::size_t SessionNameBytes = 32;

// Two lower-case hex digits per byte, so 64 characters; a cookie of another shape is turned away
// before anything is hashed or looked up.
bool isSessionName(const std::string& value) {
    return value.size() == 2 * SessionNameBytes && std::all_of(value.begin(), value.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

}  // namespace

std::string MemberSession::attributes() const {
    return std::string("; Path=/; HttpOnly; SameSite=Strict") + (secureCookie_ ? "; Secure" : "");
}

std::string MemberSession::logIn(const Member& member, Storage& storage, std::int64_t now) const {
    const std::string name = randomHex(SessionNameBytes);
    storage.addSession(tokenHash(name), member.id, now + MemberLoginSeconds, now);
    return std::string(MemberCookie) + "=" + name + "; Max-Age=" + std::to_string(MemberLoginSeconds) +
           attributes();
}

// Repeats the attributes of the login cookie, since a browser replaces a cookie only when its path
// matches too. The session in storage is not touched here.
std::string MemberSession::logoutCookie() const {
    return std::string(MemberCookie) + "=; Max-Age=0" + attributes();
}

std::optional<Member> MemberSession::member(const WebRequest& request, Storage& storage,
                                            std::int64_t now) const {
    const auto found = request.cookies.find(MemberCookie);
    if (found == request.cookies.end() || !isSessionName(found->second)) return std::nullopt;
    return storage.sessionMember(tokenHash(found->second), now);
}

}  // namespace service
