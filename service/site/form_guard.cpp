/*
 * Ties forms to a visitor with a keyed MAC over a random cookie. formToken reuses or sets the
 * cookie and returns its MAC; accepts computes the MAC again from the cookie sent back and
 * compares. Nothing is stored per visitor, so a token fits as long as cookie and key stay the
 * same.
 */
#include "service/site/form_guard.h"

#include <sodium.h>

#include <stdexcept>

#include "service/basics/hex.h"

namespace service {

namespace {

// 64 lower-case digits stand for the 32 random bytes formToken asks for. Another shape counts as
// no cookie: formToken replaces it and accepts refuses it.
bool isCookieValue(const std::string& value) {
    if (value.size() != 64) return false;
    for (const char c : value) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace

FormGuard::FormGuard(const std::string& keyHex, bool secureCookie) : secureCookie_(secureCookie) {
    key_.resize(crypto_auth_KEYBYTES);
    std::size_t length = 0;
    // Too long a key makes the decoding fail; too short a one decodes well, which is why the
    // length is compared too.
    if (sodium_hex2bin(reinterpret_cast<unsigned char*>(key_.data()), key_.size(), keyHex.c_str(),
                       keyHex.size(), nullptr, &length, nullptr) != 0 ||
        length != key_.size()) {
        throw std::runtime_error("the database keeps a form key that is not one");
    }
}

std::string FormGuard::newKey() {
    return randomHex(crypto_auth_KEYBYTES);
}

std::string FormGuard::token(const std::string& cookie) const {
    unsigned char mac[crypto_auth_BYTES];
    crypto_auth(mac, reinterpret_cast<const unsigned char*>(cookie.data()), cookie.size(),
                reinterpret_cast<const unsigned char*>(key_.data()));
    return hexText(mac, sizeof mac);
}

std::string FormGuard::formToken(const WebRequest& request, WebResponse& response) const {
    const auto found = request.cookies.find(FormCookie);
    std::string cookie = found != request.cookies.end() && isCookieValue(found->second) ? found->second : "";
    if (cookie.empty()) {
        cookie = randomHex(32);
        response.headers.emplace_back("Set-Cookie", std::string(FormCookie) + "=" + cookie +
                                                        "; Path=/; HttpOnly; SameSite=Strict" +
                                                        (secureCookie_ ? "; Secure" : ""));
    }
    return token(cookie);
}

bool FormGuard::accepts(const WebRequest& request) const {
    const auto found = request.cookies.find(FormCookie);
    if (found == request.cookies.end() || !isCookieValue(found->second)) return false;
    const std::string sent = request.field("formtoken");
    const std::string expected = token(found->second);
    // sodium_memcmp reads the same number of bytes from both, so the sizes must agree first. Its
    // time does not tell where the texts differ.
    return sent.size() == expected.size() && sodium_memcmp(sent.data(), expected.data(), sent.size()) == 0;
}

}  // namespace service
