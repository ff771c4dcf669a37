#include "service/members/member_rules.h"

#include <idn2.h>

#include <cstdlib>
#include <memory>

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

bool isAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// Characters, not bytes: what is not a UTF-8 lead byte continues the one before.
std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// The domain in A-labels, as IDNA2008 without the transitional mappings gives it; none
// when it is malformed UTF-8 or no name IDNA takes (the game's limit bounds the input).
std::optional<std::string> asciiDomain(std::string_view domain) {
    if (isAscii(domain)) return std::string(domain);
    const std::string input(domain);
    char* output = nullptr;
    if (idn2_to_ascii_8z(input.c_str(), &output, IDN2_NONTRANSITIONAL | IDN2_NFC_INPUT) != IDN2_OK)
        return std::nullopt;
    const std::unique_ptr<char, decltype(&idn2_free)> owned(output, &idn2_free);
    return std::string(output);
}

void lowerAscii(std::string& text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
}

}  // namespace

bool isPlainEmail(std::string_view email) {
    if (email.size() > 4 * MaxEmailLength || characterCount(email) > MaxEmailLength) return false;
    const std::size_t at = email.find('@');
    if (at == std::string_view::npos || at == 0 || email.find('@', at + 1) != std::string_view::npos)
        return false;
    const auto domain = asciiDomain(email.substr(at + 1));
    return domain && isDotted(email.substr(0, at), isNameCharacter) && isDotted(*domain, isDomainCharacter);
}

std::optional<std::string> asciiEmail(std::string_view email) {
    const std::size_t at = email.find('@');
    if (at == std::string_view::npos) return std::nullopt;
    const auto domain = asciiDomain(email.substr(at + 1));
    if (!domain) return std::nullopt;
    return std::string(email.substr(0, at + 1)) + *domain;
}

std::string emailKey(std::string_view email) {
    std::string key = asciiEmail(email).value_or(std::string(email));
    lowerAscii(key);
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
