// Bytes written out in hexadecimal, and random bytes so written (for cookies,
// one-time links, keys and the Message-ID of a mail).
#pragma once

#include <cstddef>
#include <string>

namespace service {

std::string hexText(const unsigned char* bytes, std::size_t size);
// `bytes` random bytes from the system's source of randomness, in hexadecimal.
std::string randomHex(std::size_t bytes);
// The hexadecimal hash of a one-time token or a session's name, as it is kept: the
// token itself is never stored.
std::string tokenHash(const std::string& token);

}  // namespace service
