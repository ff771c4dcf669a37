#include "service/members/member_rules.h"

#include "protocol/score_protocol.h"

namespace service {

namespace {

bool isLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The characters mail lets a name be made of without quotes (o'brien, a&b), dots apart.
bool isNameCharacter(char c) {
    return isLetterOrDigit(c) || std::string_view("!#$%&'*+-/=?^_`{|}~").find(c) != std::string_view::npos;
}

// Parts of letters (or of name characters) parted by single dots, none empty.
bool isDotted(std::string_view text, bool (*allowed)(char)) {
    if (text.empty() || text.front() == '.' || text.back() == '.' ||
        text.find("..") != std::string_view::npos)
        return false;
    for (const char c : text) {
        if (c != '.' && !allowed(c)) return false;
    }
    return true;
}

bool isDomainCharacter(char c) {
    return isLetterOrDigit(c) || c == '-';
}

}  // namespace

bool isPlainEmail(std::string_view email) {
    if (email.size() > MaxEmailLength) return false;
    const std::size_t at = email.find('@');
    if (at == std::string_view::npos || at == 0 || email.find('@', at + 1) != std::string_view::npos)
        return false;
    return isDotted(email.substr(0, at), isNameCharacter) &&
           isDotted(email.substr(at + 1), isDomainCharacter);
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
