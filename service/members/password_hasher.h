// Passwords are kept only as slow salted hashes (Argon2id): a stolen database
// gives no password away cheaply.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace service {

struct HashCost {
    std::uint64_t passes = 2;  // libsodium's cost for interactive logins
    std::size_t memoryKib = 64 * 1024;
    bool operator==(const HashCost&) const = default;
};

class PasswordHasher {
public:
    // Throws when libsodium cannot start or the cost is outside what it accepts.
    explicit PasswordHasher(HashCost cost);

    // The hash with its salt and cost, as one text; throws when memory runs out.
    std::string hash(std::string_view password) const;
    // Whether `password` is the one `stored` was made from (with whatever cost it was made).
    bool verify(std::string_view password, const std::string& stored) const;

private:
    HashCost cost_;
};

}  // namespace service
