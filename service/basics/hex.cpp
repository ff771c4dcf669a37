/*
 * Wraps libsodium's random, hash and hexadecimal functions; the other two functions spell their
 * result through hexText.
 */
#include "service/basics/hex.h"

#include <sodium.h>

#include <vector>

namespace service {

std::string hexText(const unsigned char* bytes, std::size_t size) {
    // sodium_bin2hex also writes a closing NUL, so two bytes need a buffer of five; pop_back then
    // takes the NUL off the string.
    std::string text(2 * size + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), bytes, size);
    text.pop_back();
    return text;
}

std::string randomHex(std::size_t bytes) {
    std::vector<unsigned char> random(bytes);
    randombytes_buf(random.data(), random.size());
    return hexText(random.data(), random.size());
}

std::string tokenHash(const std::string& token) {
    unsigned char hash[crypto_generichash_BYTES];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       nullptr, 0);
    return hexText(hash, sizeof hash);
}

}  // namespace service
