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
    if (!account || !verifyPassword(account->hash, password))
        return refusal("Invalid mobile number or password");

    Json answer = success();
    answer["message"] =
        account->role == "franchise" ? "Login successful" : "This account cannot use the party panel";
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

} // namespace

void addAuthEndpoints(Router& router) { router.add("party_login", login); }

} // namespace party
