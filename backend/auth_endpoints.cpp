// Login of parties and other accounts of the scheme.
#include "endpoint.h"
#include "passwords.h"

namespace party {

namespace {

Json login(const Input& in, Store& store)
{
    const std::string mobile = in.required("mobile");
    const std::string password = in.required("password");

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

    Json answer = success();
    answer["message"] = account->role == "franchise" ? "Login successful" : "This account cannot use the party panel";
    answer["data"] = Json{{"id", account->id},
                          {"role", account->role},
                          {"mobile", mobile},
                          {"name", account->name},
                          {"email", account->email},
                          {"address", account->address},
                          {"party_code", account->partyCode},
                          {"parent_id", account->parentId ? Json(*account->parentId) : Json(nullptr)},
                          {"status", account->status}};
    return answer;
}

// Sets a new password for a mobile number. The client checks the e-mailed
// code itself and sends only the number and the password, so this endpoint
// trusts whoever calls it; a production service must check the code here.
// Only party accounts can be reset this way. The password is trimmed as the
// login trims it, or a password set with blanks at its ends could never be
// typed again.
Json resetPassword(const Input& in, Store& store)
{
    const std::string mobile = in.required("mobile");
    const std::string password = in.required("new_password");
    const std::string hash = hashPassword(password, PasswordCost::interactive());
    const std::string now = store.nowText();
    return store.run([&](Db& db) {
        auto q =
            db.prepare("UPDATE parties SET password_hash = ?, updated_at = ? WHERE mobile = ? AND role = 'franchise'");
        q.bindAll(hash, now, mobile);
        q.run();
        if (db.changes() == 0)
            return refusal("Mobile number not registered");
        Json answer = success();
        answer["message"] = "Password updated successfully";
        return answer;
    });
}

} // namespace

void addAuthEndpoints(Router& router)
{
    router.add("party_login", login);
    router.add("forgot_password_franchise", resetPassword);
}

} // namespace party
