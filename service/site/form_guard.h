// Keeps other web sites from posting the service's forms in a visitor's name:
// each visitor gets a random cookie, and every form carries a token made from that
// cookie with the service's own key. A post whose token does not fit its cookie
// (or that has no cookie, as a cross-site post under SameSite=Strict has not) is refused.
#pragma once

#include <string>

#include "service/http/web_exchange.h"

namespace service {

constexpr char FormCookie[] = "frosto_form";

class FormGuard {
public:
    // `key` is the service's lasting secret, the same for every server process.
    // `secureCookie`: the cookie goes only over HTTPS.
    FormGuard(const std::string& keyHex, bool secureCookie);

    // The token for a form on `request`'s page (its hidden field "formtoken"); sets the
    // cookie on `response` when the visitor has none.
    std::string formToken(const WebRequest& request, WebResponse& response) const;
    bool accepts(const WebRequest& request) const;

    // A new random key, in hexadecimal, for the first start of a database.
    static std::string newKey();

private:
    std::string token(const std::string& cookie) const;

    std::string key_;
    bool secureCookie_;
};

}  // namespace service
