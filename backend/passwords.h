#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace party {

// Initialises libsodium once; throws when it cannot be.
void ensureSodium();

// argon2id work factors. The server always uses interactive(); tests seed
// accounts with minimal() so that each fixture does not spend a second hashing.
struct PasswordCost {
    unsigned long long opsLimit;
    std::size_t memLimit;
    static PasswordCost interactive();
    static PasswordCost minimal();
};

// Thrown when no hashing slot came free within kHashingWait: the server is
// busy hashing, and the caller is told to try again rather than queue on.
class HashingBusy : public std::runtime_error {
public:
    HashingBusy() : std::runtime_error("every password hashing slot is busy") {}
};
inline constexpr std::chrono::seconds kHashingWait{2};

std::string hashPassword(std::string_view password, PasswordCost cost);
bool verifyPassword(const std::string& hash, std::string_view password);
// Spends the time of one verification and answers false: a login for an
// unknown mobile number must take as long as one with a wrong password.
bool verifyWithoutAccount(std::string_view password);
// Computes the hash verifyWithoutAccount() checks against; call at start-up
// so that the first unknown login does not also pay for hashing.
void preparePasswordChecks();
// How many verifications have run, for tests.
std::uint64_t passwordVerifications();
// How many hashes or verifications may run at once: one per core.
std::size_t passwordHashingSlots();
// The most that have run at once since start, for tests.
std::size_t passwordHashingPeak();
// How many are running now, for tests.
std::size_t passwordHashingNow();

} // namespace party
