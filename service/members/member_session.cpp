#include "service/members/member_session.h"

#include <sodium.h>

#include <stdexcept>

#include "service/basics/whole_number.h"

namespace service {

MemberSession::MemberSession(const std::string& keyHex, bool secureCookie) : secureCookie_(secureCookie) {
    key_.resize(crypto_auth_KEYBYTES);
    std::size_t length = 0;
    if (sodium_hex2bin(reinterpret_cast<unsigned char*>(key_.data()), key_.size(), keyHex.c_str(),
                       keyHex.size(), nullptr, &length, nullptr) != 0 ||
        length != key_.size())
        throw std::runtime_error("the database keeps a login key that is not one");
}

std::string MemberSession::code(std::int64_t memberId, std::int64_t endsAt,
                                const std::string& passwordHash) const {
    const std::string signed_ = std::to_string(memberId) + "." + std::to_string(endsAt) + "." + passwordHash;
    unsigned char mac[crypto_auth_BYTES];
    crypto_auth(mac, reinterpret_cast<const unsigned char*>(signed_.data()), signed_.size(),
                reinterpret_cast<const unsigned char*>(key_.data()));
    std::string hex(2 * sizeof mac + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), mac, sizeof mac);
    hex.pop_back();
    return hex;
}

std::string MemberSession::attributes() const {
    return std::string("; Path=/; HttpOnly; SameSite=Strict") + (secureCookie_ ? "; Secure" : "");
}

std::string MemberSession::loginCookie(const Member& member, std::int64_t now) const {
    const std::int64_t endsAt = now + MemberLoginSeconds;
    return std::string(MemberCookie) + "=" + std::to_string(member.id) + "." + std::to_string(endsAt) + "." +
           code(member.id, endsAt, member.passwordHash) + "; Max-Age=" + std::to_string(MemberLoginSeconds) +
           attributes();
}

std::string MemberSession::logoutCookie() const {
    return std::string(MemberCookie) + "=; Max-Age=0" + attributes();
}

std::optional<Member> MemberSession::member(const WebRequest& request, Storage& storage,
                                            std::int64_t now) const {
    const auto found = request.cookies.find(MemberCookie);
    if (found == request.cookies.end() || found->second.size() > 128) return std::nullopt;
    const std::string_view value = found->second;
    const std::size_t first = value.find('.');
    const std::size_t second = value.find('.', first == std::string_view::npos ? first : first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const auto id = wholeNumber<std::int64_t>(value.substr(0, first));
    const auto endsAt = wholeNumber<std::int64_t>(value.substr(first + 1, second - first - 1));
    if (!id || !endsAt || *endsAt <= now) return std::nullopt;
    const auto member = storage.memberById(*id);
    if (!member) return std::nullopt;
    const std::string expected = code(*id, *endsAt, member->passwordHash);
    const std::string_view sent = value.substr(second + 1);
    if (sent.size() != expected.size() || sodium_memcmp(sent.data(), expected.data(), sent.size()) != 0)
        return std::nullopt;
    return member;
}

}  // namespace service
