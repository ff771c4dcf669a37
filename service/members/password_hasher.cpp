/*
 * Makes and checks Argon2id hashes through libsodium, with a cost that is checked once, at
 * construction, so that hash can rely on it. The stored text carries its own salt and cost, which
 * is why verify does not read cost_.
 */
#include "service/members/password_hasher.h"

#include <sodium.h>

#include <stdexcept>

namespace service {

PasswordHasher::PasswordHasher(HashCost cost) : cost_(cost) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
    // The cost counts memory in KiB but libsodium in bytes: the default of 64 * 1024 KiB is
    // compared as 67108864 bytes.
    if (cost.passes < crypto_pwhash_OPSLIMIT_MIN || cost.passes > crypto_pwhash_OPSLIMIT_MAX ||
        cost.memoryKib * 1024 < crypto_pwhash_MEMLIMIT_MIN ||
        cost.memoryKib * 1024 > crypto_pwhash_MEMLIMIT_MAX) {
        throw std::runtime_error("the password hash cost is outside what Argon2id accepts");
    }
}

std::string PasswordHasher::hash(std::string_view password) const {
    char stored[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(stored, password.data(), password.size(), cost_.passes, cost_.memoryKib * 1024,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw std::runtime_error("out of memory while hashing a password");
    }
    return stored;
}

bool PasswordHasher::verify(std::string_view password, const std::string& stored) const {
    return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

}  // namespace service
