#include "passwords.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <semaphore>
#include <stdexcept>
#include <thread>

namespace party {

namespace {

std::atomic<std::uint64_t> verifications{0};

// Each argon2id run holds its whole memory cost (64 MiB for real accounts)
// until it ends: a burst of logins or registrations queues here, one run per
// core at a time, instead of taking the machine's memory. A run that finds no
// slot within kHashingWait gives up (HashingBusy), so a flood of guesses
// cannot park every worker of the server here.
std::counting_semaphore<>& hashingSlots()
{
    static std::counting_semaphore<> slots(static_cast<std::ptrdiff_t>(passwordHashingSlots()));
    return slots;
}

std::atomic<std::size_t> hashingNow{0};
std::atomic<std::size_t> hashingPeak{0};

template <typename Run> auto withHashingSlot(Run run)
{
    if (!hashingSlots().try_acquire_for(kHashingWait))
        throw HashingBusy();
    struct Release {
        ~Release()
        {
            --hashingNow;
            hashingSlots().release();
        }
    } release;
    const std::size_t now = ++hashingNow;
    for (std::size_t peak = hashingPeak; now > peak && !hashingPeak.compare_exchange_weak(peak, now);) {
    }
    return run();
}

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

void ensureSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

PasswordCost PasswordCost::interactive()
{
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordCost PasswordCost::minimal() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

std::string hashPassword(std::string_view password, PasswordCost cost)
{
    ensureSodium();
    char out[crypto_pwhash_STRBYTES];
    const int failed = withHashingSlot([&] {
        return crypto_pwhash_str_alg(out, password.data(), password.size(), cost.opsLimit, cost.memLimit,
                                     crypto_pwhash_ALG_ARGON2ID13);
    });
    if (failed != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return out;
}

bool verifyPassword(const std::string& hash, std::string_view password)
{
    ensureSodium();
    ++verifications;
    return withHashingSlot([&] { return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()); }) ==
           0;
}

bool verifyWithoutAccount(std::string_view password)
{
    verifyPassword(dummyHash(), password);
    return false;
}

void preparePasswordChecks() { dummyHash(); }

std::uint64_t passwordVerifications() { return verifications; }

std::size_t passwordHashingSlots() { return std::max(1u, std::thread::hardware_concurrency()); }

std::size_t passwordHashingPeak() { return hashingPeak; }

std::size_t passwordHashingNow() { return hashingNow; }

} // namespace party
