#pragma once

#include "endpoint.h"
#include "mailer.h"
#include "store.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace party {

// off: the contract as written, every request trusted. strict: a session
// token from the login, party scopes on every endpoint, and a password reset
// only with that party's token or a ticket from the server's own recovery.
enum class AuthMode { Off, Strict };

inline constexpr const char* kSessionEnded = "Your session has ended. Please log in again.";
inline constexpr const char* kNotAllowed = "Not allowed";
inline constexpr const char* kTooManyAttempts = "Too many attempts. Please try again later.";

// Random secrets and their digests. Only digests are ever stored.
namespace secret {
// `bytes` random bytes, base64url without padding.
std::string random(std::size_t bytes = 32);
// BLAKE2b of a secret with enough entropy of its own (tokens, tickets), in hex.
std::string digest(std::string_view secret);
// BLAKE2b keyed with a key this process draws at start, for short secrets (a
// six-digit code) whose plain digest could be reversed by trying them all.
std::string keyedDigest(std::string_view secret);
// Constant-time equality of two digests.
bool sameDigest(std::string_view a, std::string_view b);
} // namespace secret

// Counts attempts per key over a sliding window: a key that has had `limit`
// attempts in the last `window` gets no more until the oldest ages out. Keys
// are kept as digests, so a caller's long text costs no more than a short one.
class AttemptLimiter {
public:
    AttemptLimiter(std::size_t limit, std::chrono::seconds window, const Store& clock);
    // Counts one attempt; false, counting nothing, when the key is at its limit.
    bool take(const std::string& key);
    // Takes back the newest attempt of the key (a login that succeeded).
    void giveBack(const std::string& key);

private:
    void forgetStale(std::chrono::system_clock::time_point now);

    const std::size_t limit_;
    const std::chrono::seconds window_;
    const Store& clock_;
    std::mutex mutex_;
    std::map<std::string, std::deque<std::chrono::system_clock::time_point>, std::less<>> attempts_;
    std::size_t callsSincePrune_ = 0;
};

// Sessions, login limits and the server's password recovery, shared by the
// endpoints of the auth subsystem and the access check of every request.
class Auth {
public:
    // A session ends this long after the last request that carried its token.
    static constexpr std::chrono::seconds kSessionLifetime{8 * 60 * 60};
    static constexpr std::chrono::seconds kCodeLifetime{5 * 60};
    static constexpr std::chrono::seconds kTicketLifetime{5 * 60};
    static constexpr int kCodeAttempts = 5;
    // Logins that did not succeed, per mobile number and per client address.
    static constexpr std::size_t kLoginFailuresPerMobile = 10;
    static constexpr std::size_t kLoginFailuresPerAddress = 50;
    static constexpr std::chrono::seconds kLoginWindow{15 * 60};
    // Code e-mails asked for, per mobile number and per typed address, and
    // per client address (which bounds what one client can make the other
    // two remember).
    static constexpr std::size_t kSendsPerKey = 5;
    static constexpr std::size_t kSendsPerClient = 20;
    static constexpr std::chrono::seconds kSendWindow{60 * 60};

    Auth(Store& store, AuthMode mode, std::optional<SmtpSettings> smtp);
    ~Auth();

    AuthMode mode() const { return mode_; }
    bool strict() const { return mode_ == AuthMode::Strict; }
    Store& store() { return store_; }

    // A new session for the party; answers the token, which is not kept.
    std::string openSession(std::int64_t party);
    // The caller an Authorization header names; a known token's session is renewed.
    Caller resolve(std::string_view authorization);
    // Ends the party's sessions, except the one with the given key.
    void closeSessions(std::int64_t party, std::string_view exceptTokenHash = {});

    // Throws Denied unless the request may be served (strict mode only).
    void checkAccess(const Access& access, const Input& in);
    // True when the endpoint is open or the caller has a session.
    bool admits(const Access& access, const Caller& caller) const;
    // Throws Denied (401) unless admits().
    void requireSession(const Access& access, const Caller& caller) const;

    AttemptLimiter& loginsByMobile() { return loginsByMobile_; }
    AttemptLimiter& loginsByAddress() { return loginsByAddress_; }
    AttemptLimiter& sendsByMobile() { return sendsByMobile_; }
    AttemptLimiter& sendsByAddress() { return sendsByAddress_; }
    AttemptLimiter& sendsByClient() { return sendsByClient_; }
    // Nothing when no SMTP server was configured.
    Mailer* mailer() { return mailer_.get(); }

private:
    Store& store_;
    AuthMode mode_;
    AttemptLimiter loginsByMobile_;
    AttemptLimiter loginsByAddress_;
    AttemptLimiter sendsByMobile_;
    AttemptLimiter sendsByAddress_;
    AttemptLimiter sendsByClient_;
    std::unique_ptr<Mailer> mailer_;
};

} // namespace party
