/*
 * Issues and checks bearer tokens, decides which party a request may act for, and limits repeated
 * attempts by key. openSession stores a token's digest with its expiry; resolve hashes the token
 * from a request header, finds that row and moves the expiry forward. The resulting Caller is what
 * admits, requireSession and checkAccess judge, so resolving has to come before them. Sessions
 * live in the database and are reached through Store::run, while each AttemptLimiter counts in
 * memory under its own mutex, so its counts are lost at a restart.
 */
#include "auth.h"

#include "passwords.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace party {

namespace {

std::string hex(const unsigned char* bytes, std::size_t size)
{
    // sodium_bin2hex also writes a terminating zero, so the buffer has one character more than the
    // digits and loses it again below: 32 bytes need 65 characters and give 64.
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, size);
    out.pop_back();
    return out;
}

std::int64_t epochSeconds(std::chrono::system_clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// The bearer token of an Authorization header, or empty.
std::string_view bearerToken(std::string_view header)
{
    constexpr std::string_view kScheme = "Bearer ";
    // A header that is no longer than the scheme holds no token. "Bearer abc " gives "abc", a view
    // into the header that must not outlive it.
    if (header.size() <= kScheme.size() || header.substr(0, kScheme.size()) != kScheme)
        return {};
    header.remove_prefix(kScheme.size());
    while (!header.empty() && (header.back() == ' ' || header.back() == '\t'))
        header.remove_suffix(1);
    return header;
}

} // namespace

namespace secret {

std::string random(std::size_t bytes)
{
    ensureSodium();
    std::string raw(bytes, '\0');
    randombytes_buf(raw.data(), raw.size());
    // The encoded length includes the terminating zero, which the resize below cuts off: 32 bytes
    // need a buffer of 44 characters and give a token of 43.
    std::string out(sodium_base64_ENCODED_LEN(bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(raw.data()), raw.size(),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    // The raw bytes are worth as much as the text they encode, so this copy is wiped before its
    // memory is released.
    sodium_memzero(raw.data(), raw.size());
    out.resize(out.find('\0'));
    return out;
}

std::string digest(std::string_view secret)
{
    ensureSodium();
    std::array<unsigned char, crypto_generichash_BYTES> out{};
    crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                       nullptr, 0);
    return hex(out.data(), out.size());
}

std::string keyedDigest(std::string_view secret)
{
    ensureSodium();
    // A local static is initialised once, even when several threads arrive together, so all calls
    // in one process share the key. Digests made before a restart no longer match.
    static const auto key = [] {
        std::array<unsigned char, crypto_generichash_KEYBYTES> k{};
        crypto_generichash_keygen(k.data());
        return k;
    }();
    std::array<unsigned char, crypto_generichash_BYTES> out{};
    crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                       key.data(), key.size());
    return hex(out.data(), out.size());
}

bool sameDigest(std::string_view a, std::string_view b)
{
    // sodium_memcmp reads the same number of bytes from both sides, so the lengths must be
    // compared first.
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace secret

AttemptLimiter::AttemptLimiter(std::size_t limit, std::chrono::seconds window, const Store& clock)
    : limit_(limit), window_(window), clock_(clock)
{
}

// The caller must hold mutex_, since this changes the shared table.
void AttemptLimiter::forgetStale(std::chrono::system_clock::time_point now)
{
    // Keys that stopped trying are dropped now and then, so many distinct
    // numbers cannot grow the table without end.
    if (++callsSincePrune_ < 1024)
        return;
    callsSincePrune_ = 0;
    for (auto it = attempts_.begin(); it != attempts_.end();) {
        if (it->second.empty() || it->second.back() <= now - window_)
            it = attempts_.erase(it);
        else
            ++it;
    }
}

bool AttemptLimiter::take(const std::string& key)
{
    const auto now = clock_.now();
    const std::string digest = secret::digest(key);
    std::lock_guard lock(mutex_);
    // Pruning comes before the lookup: erasing this key's entry afterwards would leave `times`
    // dangling.
    forgetStale(now);
    auto& times = attempts_[digest];
    // An attempt exactly one window old no longer counts. With a limit of 5 and a window of an
    // hour, five attempts from 10:00 to 10:20 block a sixth until 11:00. Refused attempts are not
    // recorded, so they do not prolong the wait.
    while (!times.empty() && times.front() <= now - window_)
        times.pop_front();
    if (times.size() >= limit_)
        return false;
    times.push_back(now);
    return true;
}

void AttemptLimiter::giveBack(const std::string& key)
{
    const std::string digest = secret::digest(key);
    std::lock_guard lock(mutex_);
    // find() rather than [] keeps an unknown key from gaining an entry. Earlier give-backs can
    // leave a deque empty, and pop_back on an empty one is undefined.
    const auto it = attempts_.find(digest);
    if (it != attempts_.end() && !it->second.empty())
        it->second.pop_back();
}

// The limiters keep a reference to the store as their clock, so the store must outlive this
// object.
Auth::Auth(Store& store, AuthMode mode, std::optional<SmtpSettings> smtp)
    : store_(store), mode_(mode), loginsByMobile_(kLoginFailuresPerMobile, kLoginWindow, store),
      loginsByAddress_(kLoginFailuresPerAddress, kLoginWindow, store), sendsByMobile_(kSendsPerKey, kSendWindow, store),
      sendsByAddress_(kSendsPerKey, kSendWindow, store), sendsByClient_(kSendsPerClient, kSendWindow, store)
{
    if (smtp)
        mailer_ = std::make_unique<Mailer>(std::move(*smtp));
}

Auth::~Auth() = default;

std::string Auth::openSession(std::int64_t party)
{
    std::string token = secret::random(32);
    const auto now = epochSeconds(store_.now());
    store_.run([&](Db& db) {
        // Sessions that ran out are cleared as new ones open.
        auto stale = db.prepare("DELETE FROM sessions WHERE expires_at <= ?");
        stale.bindAll(now);
        stale.run();
        auto q = db.prepare("INSERT INTO sessions (token_hash, party_id, expires_at) VALUES (?, ?, ?)");
        q.bindAll(secret::digest(token), party, now + kSessionLifetime.count());
        q.run();
    });
    return token;
}

Caller Auth::resolve(std::string_view authorization)
{
    const std::string_view token = bearerToken(authorization);
    if (token.empty())
        return {};
    // The caller starts as Unknown and only a live row makes it Valid, so the early return in the
    // lambda leaves an expired or invented token unrecognised.
    Caller caller{Caller::Token::Unknown, 0, secret::digest(token)};
    const auto now = epochSeconds(store_.now());
    store_.run([&](Db& db) {
        auto q = db.prepare("SELECT party_id FROM sessions WHERE token_hash = ? AND expires_at > ?");
        q.bindAll(caller.tokenHash, now);
        if (!q.step())
            return;
        caller.token = Caller::Token::Valid;
        caller.party = q.integer(0);
        // The lifetime counts from this request, not from the login: with eight hours, a request
        // seven hours in moves the end to fifteen hours after the login.
        auto renew = db.prepare("UPDATE sessions SET expires_at = ? WHERE token_hash = ?");
        renew.bindAll(now + kSessionLifetime.count(), caller.tokenHash);
        renew.run();
    });
    return caller;
}

void Auth::closeSessions(std::int64_t party, std::string_view exceptTokenHash)
{
    store_.run([&](Db& db) {
        auto q = db.prepare("DELETE FROM sessions WHERE party_id = ? AND token_hash <> ?");
        q.bindAll(party, exceptTokenHash);
        q.run();
    });
}

bool Auth::admits(const Access& access, const Caller& caller) const
{
    return !strict() || access.kind == Access::Kind::Open || caller.token == Caller::Token::Valid;
}

void Auth::requireSession(const Access& access, const Caller& caller) const
{
    if (!admits(access, caller))
        throw Denied(401, kSessionEnded);
}

void Auth::checkAccess(const Access& access, const Input& in)
{
    // Tested before any field is read, so a missing session answers 401. Past the next check the
    // caller is Valid, which makes caller.party meaningful below.
    requireSession(access, in.caller());
    if (!strict() || access.kind == Access::Kind::Open)
        return;
    const Caller& caller = in.caller();
    // A Token endpoint needs a session but names no party to compare; an optional field left out
    // leaves nothing to compare either.
    if (access.kind == Access::Kind::Token || (access.optionalField && !in.text(access.field)))
        return;
    // A missing or malformed field is refused here as the endpoint would refuse it.
    const std::int64_t named = in.id(access.field);
    const bool allowed = store_.run([&](Db& db) {
        std::int64_t party = named;
        if (access.owner) {
            const auto owner = access.owner(db, named);
            // No such object: the endpoint says so itself, and changes nothing.
            if (!owner)
                return true;
            party = *owner;
        }
        if (party == caller.party)
            return true;
        // Reading reaches one level down, writing none: if party 7 has parent 3, caller 3 may read
        // what belongs to 7 but not change it, and children of 7 are out of reach.
        if (access.kind != Access::Kind::Read)
            return false;
        auto q = db.prepare("SELECT 1 FROM parties WHERE id = ? AND parent_id = ?");
        q.bindAll(party, caller.party);
        return q.step();
    });
    if (!allowed)
        throw Denied(403, kNotAllowed);
}

} // namespace party
