#include "service/members/member_rules.h"

#include "protocol/score_protocol.h"

namespace service {

namespace {

bool isLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

bool isPlainEmail(std::string_view email) {
    if (email.size() > MaxEmailLength) return false;
    const std::size_t at = email.find('@');
    if (at == std::string_view::npos || at == 0 || email.find('@', at + 1) != std::string_view::npos)
        return false;
    for (const char c : email.substr(0, at)) {
        if (!isLetterOrDigit(c) && c != '.' && c != '_' && c != '+' && c != '-') return false;
    }
    const std::string_view domain = email.substr(at + 1);
    if (domain.empty() || domain.front() == '.' || domain.back() == '.' ||
        domain.find("..") != std::string_view::npos)
        return false;
    for (const char c : domain) {
        if (!isLetterOrDigit(c) && c != '.' && c != '-') return false;
    }
    return true;
}

std::string emailKey(std::string_view email) {
    std::string key(email);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

std::string mailboxKey(std::string_view email) {
    std::string key = emailKey(email);
    const std::size_t at = key.find('@');
    const std::size_t plus = key.find('+');
    if (plus != std::string::npos && at != std::string::npos && plus < at) key.erase(plus, at - plus);
    return key;
}

}  // namespace service
