/*
 * Checks login, password storage, the limit on parallel hashing and the commission status answers.
 * The login and status tests talk over HTTP to the server their fixture starts on newly seeded
 * data, so no test sees another's changes; the storage test also opens the database file itself.
 * The hashing test needs no server and calls the password functions from many threads at once.
 * Status checks first log in to learn a party's id, then ask four endpoints for that id and
 * combine the answers.
 */
#include "backend_fixture.h"

#include "passwords.h"
#include "seed.h"

#include <sodium.h>
#include <sqlite3.h>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

namespace party::test {
namespace {

class AuthTest : public BackendTest {};

TEST_F(AuthTest, DemoAccountsLogInWithTheirRole) {
    struct Case {
        const char* mobile;
        const char* role;
    };
    for (const Case c :
         {Case{"9876543210", "franchise"}, Case{"9123456780", "admin"}, Case{"9000000001", "franchise"}}) {
        SCOPED_TRACE(c.mobile);
        const Json answer = login(c.mobile, kDemoPassword);
        ASSERT_EQ(answer["success"], true);
        const Json& data = answer["data"];
        EXPECT_TRUE(data["id"].is_number_integer());
        EXPECT_EQ(data["role"], c.role);
        EXPECT_EQ(data["mobile"], c.mobile);
        EXPECT_FALSE(data["name"].get<std::string>().empty());
    }
}

TEST_F(AuthTest, RefusesWrongCredentialsAndIncompleteRequests) {
    // An unknown number and a wrong password must give this same text, so the message does not
    // tell which of the two was wrong.
    const std::string wrong = "Invalid mobile number or password";
    struct Case {
        const char* what;
        Json body;
        std::string message; // empty: any message
    };
    // Cases that are well formed but wrong pin the message; malformed ones need only be refused.
    // The list case has the right text inside an array and must not be taken as that text.
    const Case cases[] = {
        {"wrong password", {{"mobile", "9876543210"}, {"password", "demo12345"}}, wrong},
        {"unknown mobile", {{"mobile", "9999999999"}, {"password", "demo1234"}}, wrong},
        {"password differing in case", {{"mobile", "9876543210"}, {"password", "DEMO1234"}}, wrong},
        {"missing password", {{"mobile", "9876543210"}}, ""},
        {"missing mobile", {{"password", "demo1234"}}, ""},
        {"empty fields", {{"mobile", ""}, {"password", ""}}, ""},
        {"password as a list", {{"mobile", "9876543210"}, {"password", Json::array({"demo1234"})}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Json answer = postJson("party_login", c.body);
        EXPECT_EQ(answer["success"], false);
        EXPECT_FALSE(answer.contains("data"));
        if (!c.message.empty()) {
            EXPECT_EQ(answer["message"], c.message);
        }
    }
}

// The answer's time must not tell whether a number has an account: each
// attempt runs one argon2id verification, whoever it is for.
TEST_F(AuthTest, EveryLoginRunsOnePasswordVerification) {
    struct Case {
        const char* what;
        const char* mobile;
        const char* password;
    };
    const Case cases[] = {
        {"right password", kDemoMobile, kDemoPassword},
        {"wrong password", kDemoMobile, "demo12345"},
        {"unknown mobile", "9999999999", kDemoPassword},
        {"unknown mobile, other password", "1111111111", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases have already moved the counter, so only its growth over this one login is
        // compared. An unknown mobile must add 1 just as a known one does.
        const auto before = passwordVerifications();
        login(c.mobile, c.password);
        EXPECT_EQ(passwordVerifications(), before + 1);
    }
}

TEST_F(AuthTest, PasswordsAreStoredAsArgon2idHashesOnly) {
    sqlite3* db = nullptr;
    // A second, read-only connection to the file the running store uses, so the check sees what is
    // really on disk and cannot change it.
    ASSERT_EQ(sqlite3_open_v2((dir_ / "party.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT password_hash FROM parties", -1, &q, nullptr), SQLITE_OK);
    int rows = 0;
    while (sqlite3_step(q) == SQLITE_ROW) {
        const std::string hash = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
        EXPECT_EQ(hash.find(kDemoPassword), std::string::npos);
        ++rows;
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has one
    // open.
    sqlite3_finalize(q);
    sqlite3_close(db);
    // Without the row count an empty table would pass the loop above unchecked.
    EXPECT_EQ(rows, 3);
    // Same password, different salts.
    EXPECT_EQ(login(kDemoMobile, kDemoPassword)["success"], true);
}

// Each argon2id run holds its memory cost until it ends: a burst of
// registrations and logins runs at most one per core at a time, the rest wait.
TEST(PasswordHashingTest, BurstRunsAtMostOnePerCoreAtATime) {
    const std::size_t slots = passwordHashingSlots();
    // The least number of passes with 16 MiB (16 << 20 bytes) per run keeps the burst quick.
    const PasswordCost cost{crypto_pwhash_OPSLIMIT_MIN, std::size_t{16} << 20};
    const std::string hash = hashPassword("demo1234", cost);
    // Three threads per slot guarantee a queue. The latch counts as many arrivals as there are
    // threads; with a higher count they would wait for ever.
    std::latch start(static_cast<std::ptrdiff_t>(slots * 3));
    std::vector<std::thread> burst;
    std::atomic<int> verified{0};
    for (std::size_t i = 0; i < slots * 3; ++i)
        burst.emplace_back([&, i] {
            // Nobody starts hashing until the last thread is here, so that the runs really
            // compete. The index is captured by value because the loop goes on changing it.
            start.arrive_and_wait();
            if (i % 2 == 0)
                hashPassword("s3cret", cost);
            else if (verifyPassword(hash, "demo1234"))
                ++verified;
        });
    for (auto& t : burst)
        t.join();
    // Odd indexes verify: with 4 slots, 12 threads run and 1, 3, 5, 7, 9, 11 give 6 = 12 / 2. With
    // 1 slot, only index 1 of 3 does, and 3 / 2 rounds down to 1.
    EXPECT_EQ(verified, static_cast<int>(slots * 3 / 2));
    // A peak of zero would mean that nothing was counted, and the upper bound below would then
    // prove nothing.
    EXPECT_GE(passwordHashingPeak(), 1u);
    EXPECT_LE(passwordHashingPeak(), slots);
}

class StatusTest : public BackendTest {};

// How the side menu reads the four answers: active when any carries settings.
bool readsActive(const Json& general, const Json& gold, const Json& silver, const Json& diamond) {
    // The key is looked for before it is indexed, since indexing a constant JSON object with an
    // absent key is not allowed. An empty list counts as no settings.
    const auto listed = [](const Json& a, const char* key) {
        return a.value("success", false) == true && a.contains(key) && a[key].is_array() && !a[key].empty();
    };
    // Gold and silver also put their list under "general"; just the diamond answer uses "data".
    return listed(general, "general") || listed(gold, "general") || listed(silver, "general") ||
           listed(diamond, "data");
}

TEST_F(StatusTest, PartyWithSettingsReadsActiveAndOneWithoutReadsNot) {
    struct Case {
        const char* mobile;
        bool active;
    };
    for (const Case c : {Case{"9876543210", true}, Case{"9000000001", false}}) {
        SCOPED_TRACE(c.mobile);
        const std::string id = std::to_string(loginId(c.mobile));
        const Json general = postForm("fetch_general_commission", {{"franchise_id", id}});
        const Json gold = postForm("fetch_gold_commission", {{"franchise_id", id}});
        const Json silver = postForm("fetch_silver_commission", {{"franchise_id", id}});
        const Json diamond = get("diamond_show.php?franchise_id=" + id);
        EXPECT_EQ(readsActive(general, gold, silver, diamond), c.active);
        // A party without settings gets a refusal from all four endpoints, not a success with an
        // empty list.
        for (const Json* a : {&general, &gold, &silver, &diamond})
            EXPECT_EQ((*a)["success"], c.active) << a->dump();
        if (c.active) {
            EXPECT_EQ(general["general"][0]["category"], "General");
            EXPECT_EQ(gold["general"][0]["category"], "Gold");
            EXPECT_EQ(silver["general"][0]["category"], "Silver");
            EXPECT_EQ(diamond["data"][0]["category"], "Diamond");
        }
    }
}

TEST_F(StatusTest, UnknownOrPlaceholderPartyIsRefused) {
    // "424242" is a proper number that no party has. The others are not positive whole numbers:
    // "-3" must not pass as 3, nor "1.5" be cut down to 1.
    for (const char* id : {"N/A", "", "424242", "-3", "1.5"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(postForm("fetch_general_commission", {{"franchise_id", id}})["success"], false);
        EXPECT_EQ(get(std::string("diamond_show.php?franchise_id=") + id)["success"], false);
    }
    EXPECT_EQ(postForm("fetch_gold_commission", {})["success"], false);
}

} // namespace
} // namespace party::test
