// Login of parties and other accounts of the scheme, and password recovery.
#include "auth.h"
#include "endpoint.h"
#include "passwords.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>

namespace party {

namespace {

constexpr const char* kInvalidCode = "Invalid or expired OTP";
constexpr const char* kSenderName = "Kivora Party";

std::int64_t epochSeconds(const Store& store)
{
    return std::chrono::duration_cast<std::chrono::seconds>(store.now().time_since_epoch()).count();
}

// One attempt counted by every limiter or by none: a refusal by one gives
// the others' back.
void takeAttempt(std::initializer_list<std::pair<AttemptLimiter*, const std::string*>> limits)
{
    for (auto it = limits.begin(); it != limits.end(); ++it) {
        if (it->first->take(*it->second))
            continue;
        for (auto taken = limits.begin(); taken != it; ++taken)
            taken->first->giveBack(*taken->second);
        throw Denied(429, kTooManyAttempts);
    }
}

Json login(const Input& in, Auth& auth)
{
    Store& store = auth.store();
    const std::string mobile = in.required("mobile");
    const std::string password = in.required("password");
    // Counted before any hashing, so guessing costs the guesser, not the server.
    takeAttempt({{&auth.loginsByMobile(), &mobile}, {&auth.loginsByAddress(), &in.remoteAddress()}});

    struct Account {
        std::int64_t id;
        std::string role, name, email, address, partyCode, status, hash;
        std::optional<std::int64_t> parentId;
    };
    const auto account = store.run([&](Db& db) -> std::optional<Account> {
        auto q = db.prepare("SELECT id, role, name, email, address, COALESCE(party_code, ''), status, password_hash, "
                            "parent_id FROM parties WHERE mobile = ?");
        q.bindAll(mobile);
        if (!q.step())
            return std::nullopt;
        Account a{q.integer(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5), q.text(6), q.text(7), {}};
        if (!q.isNull(8))
            a.parentId = q.integer(8);
        return a;
    });

    // Verification runs outside the database lock: argon2id is deliberately slow.
    // An unknown number is checked too, or the quick answer would tell it apart.
    if (!account) {
        verifyWithoutAccount(password);
        return refusal("Invalid mobile number or password");
    }
    if (!verifyPassword(account->hash, password))
        return refusal("Invalid mobile number or password");
    // Only failures count against the limits.
    auth.loginsByMobile().giveBack(mobile);
    auth.loginsByAddress().giveBack(in.remoteAddress());

    Json answer = success();
    const bool party = account->role == "franchise";
    answer["message"] = party ? "Login successful" : "This account cannot use the party panel";
    answer["data"] = Json{{"id", account->id},
                          {"role", account->role},
                          {"mobile", mobile},
                          {"name", account->name},
                          {"email", account->email},
                          {"address", account->address},
                          {"party_code", account->partyCode},
                          {"parent_id", account->parentId ? Json(*account->parentId) : Json(nullptr)},
                          {"status", account->status}};
    // Other accounts cannot use the panel, so only a party gets a session.
    if (auth.strict() && party) {
        answer["token"] = auth.openSession(account->id);
        answer["token_expires_in"] = Auth::kSessionLifetime.count();
    }
    return answer;
}

std::optional<std::int64_t> partyByMobile(Store& store, const std::string& mobile)
{
    return store.run([&](Db& db) -> std::optional<std::int64_t> {
        auto q = db.prepare("SELECT id FROM parties WHERE mobile = ? AND role = 'franchise'");
        q.bindAll(mobile);
        if (!q.step())
            return std::nullopt;
        return q.integer(0);
    });
}

// Uses up a reset ticket for the mobile number: true when it was one the
// server issued for that number, not used yet and not run out.
bool useTicket(Db& db, const std::string& ticketHash, const std::string& mobile, std::int64_t now)
{
    auto q = db.prepare("DELETE FROM reset_tickets WHERE ticket_hash = ? AND mobile = ? AND expires_at > ?");
    q.bindAll(ticketHash, mobile, now);
    q.run();
    return db.changes() > 0;
}

// Sets a new password for a mobile number. In strict mode only the party
// itself (its session's token: the change-password screen) or the holder of
// a reset ticket for that number (the server's recovery) may; the contract
// alone trusts whoever calls. Only party accounts can be reset this way. The
// password is trimmed as the login trims it, or a password set with blanks
// at its ends could never be typed again.
Json resetPassword(const Input& in, Auth& auth)
{
    Store& store = auth.store();
    const std::string mobile = in.required("mobile");
    const std::string password = in.required("new_password");
    std::optional<std::int64_t> party;
    std::string ticketHash; // a ticket to use up with the reset
    if (auth.strict()) {
        party = partyByMobile(store, mobile);
        const auto ticket = in.text("ticket");
        const Caller& caller = in.caller();
        const bool sameParty = caller.token == Caller::Token::Valid && party && caller.party == *party;
        if (ticket && !ticket->empty() && party && !sameParty)
            ticketHash = secret::digest(*ticket);
        else if (caller.token == Caller::Token::Unknown)
            throw Denied(401, kSessionEnded);
        else if (!sameParty)
            throw Denied(403, kNotAllowed);
    }
    const std::string hash = hashPassword(password, PasswordCost::interactive());
    const std::string now = store.nowText();
    const auto nowSeconds = epochSeconds(store);
    const bool updated = store.run([&](Db& db) {
        Transaction tx(db);
        if (!ticketHash.empty() && !useTicket(db, ticketHash, mobile, nowSeconds))
            throw Denied(403, kNotAllowed);
        auto q =
            db.prepare("UPDATE parties SET password_hash = ?, updated_at = ? WHERE mobile = ? AND role = 'franchise'");
        q.bindAll(hash, now, mobile);
        q.run();
        const bool changed = db.changes() > 0;
        tx.commit();
        return changed;
    });
    if (!updated)
        return refusal("Mobile number not registered");
    // Whoever held the old password is logged out: after a recovery every
    // session, after a change every other one.
    if (party)
        auth.closeSessions(*party, ticketHash.empty() ? std::string_view(in.caller().tokenHash) : std::string_view());
    Json answer = success();
    answer["message"] = "Password updated successfully";
    return answer;
}

std::string lowerTrimmed(std::string_view text)
{
    std::string out = trimmed(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The same texts in the same order as the code e-mail the client sends itself.
std::string codeMailBody(const std::string& code)
{
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head>\n"
           "<body style=\"margin:0;padding:24px;background:#f8f9fa;font-family:Arial,Helvetica,sans-serif;\">\n"
           "<div style=\"max-width:420px;margin:0 auto;background:#ffffff;border:1px solid #d0d5dd;"
           "border-radius:16px;padding:32px;text-align:center;\">\n"
           "<h2 style=\"color:#1a0a72;margin:0 0 16px;\">Verification Code</h2>\n"
           "<p>Hello,</p>\n"
           "<p>Your verification code for <b>" +
           std::string(kSenderName) +
           "</b> is:</p>\n"
           "<p style=\"font-size:32px;font-weight:bold;letter-spacing:8px;color:#1a0a72;margin:24px 0;\">" +
           code +
           "</p>\n"
           "<p>Please do not share this code with anyone.</p>\n"
           "<p style=\"font-size:12px;margin-top:32px;\">\xC2\xA9 " +
           kSenderName + "</p>\n</div>\n</body></html>\n";
}

// Mails a six-digit code when the typed address is the one on record for the
// number. The answer is the same either way, so nobody learns whose address
// is whose; only a matching send replaces the number's code.
Json sendResetCode(const Input& in, Auth& auth)
{
    Store& store = auth.store();
    const std::string mobile = in.required("mobile");
    const std::string email = lowerTrimmed(in.required("email"));
    Mailer* mailer = auth.mailer();
    if (!mailer)
        return refusal("Password recovery by e-mail is not set up on this server");
    takeAttempt({{&auth.sendsByClient(), &in.remoteAddress()},
                 {&auth.sendsByMobile(), &mobile},
                 {&auth.sendsByAddress(), &email}});

    const auto onRecord = store.run([&](Db& db) -> std::optional<std::string> {
        auto q = db.prepare("SELECT email FROM parties WHERE mobile = ? AND role = 'franchise'");
        q.bindAll(mobile);
        if (!q.step())
            return std::nullopt;
        return trimmed(q.text(0));
    });
    if (onRecord && !onRecord->empty() && lowerTrimmed(*onRecord) == email && isPlainAddress(*onRecord)) {
        std::string code = std::to_string(100000 + randombytes_uniform(900000));
        const auto now = epochSeconds(store);
        store.run([&](Db& db) {
            auto q = db.prepare("INSERT OR REPLACE INTO reset_codes (mobile, code_hash, expires_at, attempts) "
                                "VALUES (?, ?, ?, 0)");
            q.bindAll(mobile, secret::keyedDigest(code), now + Auth::kCodeLifetime.count());
            q.run();
        });
        mailer->send(Mail{*onRecord, std::string("Verification Code - ") + kSenderName, codeMailBody(code)});
        sodium_memzero(code.data(), code.size());
    }
    Json answer = success();
    answer["message"] = "If the address matches this account, a code has been sent.";
    return answer;
}

// A right code is answered with a single-use reset ticket for the number.
// Each code takes five attempts, then it is dead.
Json checkResetCode(const Input& in, Auth& auth)
{
    Store& store = auth.store();
    const std::string mobile = in.required("mobile");
    const std::string typed = trimmed(in.text("code").value_or(""));
    const std::string typedHash = secret::keyedDigest(typed);
    const auto now = epochSeconds(store);
    const bool right = store.run([&](Db& db) {
        Transaction tx(db);
        auto q = db.prepare("SELECT code_hash, expires_at, attempts FROM reset_codes WHERE mobile = ?");
        q.bindAll(mobile);
        if (!q.step())
            return false;
        const std::string stored = q.text(0);
        const bool live = q.integer(1) > now && q.integer(2) < Auth::kCodeAttempts;
        const bool matches = secret::sameDigest(stored, typedHash);
        const int attempts = static_cast<int>(q.integer(2)) + 1;
        if (!live || matches || attempts >= Auth::kCodeAttempts) {
            auto used = db.prepare("DELETE FROM reset_codes WHERE mobile = ?");
            used.bindAll(mobile);
            used.run();
        } else {
            auto count = db.prepare("UPDATE reset_codes SET attempts = ? WHERE mobile = ?");
            count.bindAll(attempts, mobile);
            count.run();
        }
        tx.commit();
        return live && matches;
    });
    if (!right)
        return refusal(kInvalidCode);
    const std::string ticket = secret::random(32);
    store.run([&](Db& db) {
        auto stale = db.prepare("DELETE FROM reset_tickets WHERE expires_at <= ?");
        stale.bindAll(now);
        stale.run();
        auto q = db.prepare("INSERT INTO reset_tickets (ticket_hash, mobile, expires_at) VALUES (?, ?, ?)");
        q.bindAll(secret::digest(ticket), mobile, now + Auth::kTicketLifetime.count());
        q.run();
    });
    Json answer = success();
    answer["ticket"] = ticket;
    return answer;
}

} // namespace

void addAuthEndpoints(Router& router, Auth& auth)
{
    const auto with = [&auth](Json (*handler)(const Input&, Auth&)) {
        return [&auth, handler](const Input& in, Store&) { return handler(in, auth); };
    };
    router.add("party_login", with(login), Access::open());
    router.add("forgot_password_franchise", with(resetPassword), Access::open());
    router.add("send_reset_code", with(sendResetCode), Access::open());
    router.add("check_reset_code", with(checkResetCode), Access::open());
}

} // namespace party
