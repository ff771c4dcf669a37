// What a member's e-mail address and password may be: what the game can type
// and send (at most 64 and 16 characters), and nothing that needs escaping in mail.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace service {

// A plain address: one "@", a name of the characters mail allows unquoted (letters, digits
// and ! # $ % & ' * + - / = ? ^ _ ` { | } ~) in dot-separated parts, a domain of dot-separated
// labels of letters, digits and -, or an internationalised one (UTF-8, "åäö.se") that IDNA
// takes; at most 64 characters, as the game sends.
bool isPlainEmail(std::string_view email);

// The address as the relay needs it: the domain in A-labels ("xn--4cab6c.se"), the name as
// typed; none when the domain is not one IDNA takes. Plain ASCII domains come back as they are.
std::optional<std::string> asciiEmail(std::string_view email);

// The address as members are told apart: in lower case, the domain in A-labels, so that
// "anna@åäö.se" and "anna@xn--4cab6c.se" are one member.
std::string emailKey(std::string_view email);

// The least a new password may be, in the game's characters. Members who chose a
// shorter one before (6 was the least then) keep it until they change it.
constexpr std::size_t MinNewPasswordLength = 8;

// One of the passwords guessers try first (common_passwords.cpp), whatever its case;
// `password` in the game's characters (Windows-1252).
bool isCommonPassword(std::string_view password);

// The mailbox an address leads to, as the bonus competition counts recruits: the
// address in lower case without the "+tag" of its name, so that "Anna+1@example.se"
// and "anna+2@example.se" are the one recruit "anna@example.se". (Other ways some
// mail hosts have of giving one mailbox many addresses are not told apart.)
std::string mailboxKey(std::string_view email);

}  // namespace service
