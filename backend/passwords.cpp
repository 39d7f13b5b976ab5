#include "passwords.h"

#include <sodium.h>

#include <array>
#include <atomic>
#include <stdexcept>

namespace party {

namespace {

void ensureSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

std::atomic<std::uint64_t> verifications{0};

// A hash of a random password at the cost real accounts are hashed with, so a
// check against it takes as long as a check against an account's hash.
const std::string& dummyHash()
{
    static const std::string hash = [] {
        ensureSodium();
        std::array<unsigned char, 32> secret{};
        randombytes_buf(secret.data(), secret.size());
        return hashPassword(std::string_view(reinterpret_cast<const char*>(secret.data()), secret.size()),
                            PasswordCost::interactive());
    }();
    return hash;
}

} // namespace

PasswordCost PasswordCost::interactive()
{
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordCost PasswordCost::minimal() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

std::string hashPassword(std::string_view password, PasswordCost cost)
{
    ensureSodium();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost.opsLimit, cost.memLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return out;
}

bool verifyPassword(const std::string& hash, std::string_view password)
{
    ensureSodium();
    ++verifications;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

bool verifyWithoutAccount(std::string_view password)
{
    verifyPassword(dummyHash(), password);
    return false;
}

void preparePasswordChecks() { dummyHash(); }

std::uint64_t passwordVerifications() { return verifications; }

} // namespace party
