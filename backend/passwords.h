#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace party {

// argon2id work factors. The server always uses interactive(); tests seed
// accounts with minimal() so that each fixture does not spend a second hashing.
struct PasswordCost {
    unsigned long long opsLimit;
    std::size_t memLimit;
    static PasswordCost interactive();
    static PasswordCost minimal();
};

std::string hashPassword(std::string_view password, PasswordCost cost);
bool verifyPassword(const std::string& hash, std::string_view password);

} // namespace party
