// Strict mode: who may call which endpoint for which party.
#include "backend_fixture.h"

#include "passwords.h"
#include "seed.h"

#include <sqlite3.h>

#include <functional>
#include <vector>

namespace party::test {
namespace {

class StrictTest : public BackendTest {
protected:
    // GoogleTest constructs the fixture before it calls SetUp, and SetUp hands options_ to the
    // server it builds, so the mode has to be set here; set in a test's body it would come after
    // the server was made.
    StrictTest() { options_.auth = AuthMode::Strict; }

    // A party straight into the database, with a password anyone here knows.
    std::int64_t addParty(const std::string& name, const std::string& mobile, std::int64_t parent) {
        // The plain password is never inserted, only a hash made at the same minimal cost the
        // seeding uses, so login accepts this party as it does a seeded one.
        const std::string hash = hashPassword(kDemoPassword, PasswordCost::minimal());
        return store_->run([&](Db& db) {
            auto q = db.prepare(
                "INSERT INTO parties (name, mobile, email, password_hash, role, party_code, parent_id, "
                "status, created_at) VALUES (?, ?, '', ?, 'franchise', ?, ?, 'active', ?)");
            // The SQL has six placeholders, and bindAll fills the first four: name, mobile, hash
            // and party code. The parent is number 5 and the creation time number 6, so a new
            // column with a placeholder shifts the numbers used below.
            q.bindAll(name, mobile, hash, "CODE" + mobile);
            // A parent of 0 stands for no parent and is stored as NULL, which makes the party
            // unrelated to the others.
            if (parent > 0)
                q.bind(5, parent);
            else
                q.bindNull(5);
            q.bind(6, "2024-05-01 10:00:00");
            q.run();
            // Read in the same callback as the insert, since a later insert on this connection
            // would replace the id.
            return db.lastInsertId();
        });
    }

    // Logs in over HTTP with the demo password, so it suits parties from addParty as well as
    // seeded ones. Without a token in the answer it records a failure and returns an empty string,
    // which send treats as no token at all.
    std::string tokenOf(const std::string& mobile) {
        const Json answer = login(mobile, kDemoPassword);
        EXPECT_TRUE(answer.contains("token")) << answer.dump();
        return answer.value("token", "");
    }

    // Every table but the sessions (whose expiry each request renews), row
    // by row, and the names of the stored files: what a refused request must
    // leave as it was.
    std::string snapshot() const {
        std::string out;
        sqlite3* db = nullptr;
        // A read-only connection of its own sees what has been committed to the file, without
        // going through the store under test.
        EXPECT_EQ(sqlite3_open_v2((dir_ / "party.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        std::vector<std::string> tables;
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(
            db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sessions' ORDER BY name",
            -1, &q, nullptr);
        while (sqlite3_step(q) == SQLITE_ROW)
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
        sqlite3_finalize(q);
        for (const auto& table : tables) {
            out += "[" + table + "]\n";
            // A table name cannot be a bound parameter, so it is joined into the text; it comes
            // from sqlite_master, not from a request. Ordering by rowid makes two snapshots of
            // unchanged tables compare equal.
            sqlite3_prepare_v2(db, ("SELECT * FROM " + table + " ORDER BY rowid").c_str(), -1, &q, nullptr);
            while (sqlite3_step(q) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(q); ++c) {
                    // SQLite gives a null pointer for a NULL column, which must not be appended as
                    // a string. A row of 7, NULL and x becomes "7|NULL|x|".
                    const auto* text = sqlite3_column_text(q, c);
                    out += text ? reinterpret_cast<const char*>(text) : "NULL";
                    out += '|';
                }
                out += '\n';
            }
            sqlite3_finalize(q);
        }
        sqlite3_close(db);
        std::error_code ec;
        // With the error code, a media folder that cannot be opened gives an empty loop instead of
        // an exception. Paths alone are taken, so a file overwritten in place does not show.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_ / "media", ec))
            out += entry.path().string() + "\n";
        return out;
    }
};

// How send encodes a case's fields: a JSON object, a URL-encoded form, the query of a GET, or
// multipart parts, where a leading @ in the name marks a file.
enum class Kind { Json, Form, Query, Multipart };

// Whom an endpoint serves: reads a party's records (the party and its
// parent), writes them (the party only), needs any session, needs none, or
// sets the password of the party it names (its own session; no session is
// not enough either, and is a 403 since a ticket could have served).
enum class Scope { Read, Write, Session, Open, OwnPassword };

// What a case's fields may name: the sub-party the requests act for (Sharma
// Kirana), and its records.
struct Names {
    std::int64_t party = 0;
    std::string mobile;
    // Like the offer below, filled in once the test has inserted the row; the delete cases name
    // these ids.
    std::int64_t sale = 0;
    std::int64_t offer = 0;
    std::int64_t customer = 0;
    int n = 0; // numbers each call, for fields that must be new every time
};

using Fields = std::vector<std::pair<std::string, std::string>>;

// The fields come from a function because the ids are known only at run time and some values must
// differ on each call. The name goes into the URL path as it stands, so its spelling has to match
// the endpoint's.
struct Case {
    const char* name;
    Kind kind;
    Scope scope;
    std::function<Fields(const Names&)> fields;
};

std::string id(std::int64_t v) {
    return std::to_string(v);
}

// A ten-digit mobile number of its own for each call.
std::string numberedMobile(const char* prefix, int n) {
    // Pads the number to eight digits after a two-digit prefix: "93" and 19 give "9300000019". The
    // number must not exceed eight digits, as the unsigned subtraction would wrap round.
    std::string digits = std::to_string(n);
    return prefix + std::string(8 - digits.size(), '0') + digits;
}

const std::vector<Case>& cases() {
    // Makes the fields function for endpoints that need nothing but the party's id, under the
    // field name each one expects. The pointer is captured by value and points to a string
    // literal, so it outlives this call.
    const auto party = [](const char* field) {
        return [field](const Names& n) { return Fields{{field, id(n.party)}}; };
    };
    static const std::vector<Case> all{
        {"party_login", Kind::Json, Scope::Open,
         [](const Names&) {
             return Fields{{"mobile", "9000000001"}, {"password", "demo1234"}};
         }},
        {"send_reset_code", Kind::Json, Scope::Open,
         [](const Names& n) {
             return Fields{{"mobile", n.mobile}, {"email", "sharma.kirana@example.com"}};
         }},
        {"check_reset_code", Kind::Json, Scope::Open,
         [](const Names& n) {
             // For an open endpoint the test checks the status and the form of the answer, not
             // that success is true, so this code is not claimed to be a right one.
             return Fields{{"mobile", n.mobile}, {"code", "123456"}};
         }},
        {"addfranchise", Kind::Multipart, Scope::Open,
         [](const Names& n) {
             // Being open, this is sent successfully by all six holders, so the code and mobile
             // must be new each time. It is the fourth case, so its calls are numbers 19 to 24,
             // starting with "NEW19" and "9300000019".
             return Fields{{"franchise_name", "New Shop"},
                           {"franchise_code", "NEW" + std::to_string(n.n)},
                           {"address", "1 Road"},
                           {"city", "Pune"},
                           {"state", "Maharashtra"},
                           {"pincode", "411001"},
                           {"gst_number", "27AAAAA0000A1Z5"},
                           {"mobile", numberedMobile("93", n.n)},
                           {"password", "secret1"},
                           {"contactpersonname", "A. Person"},
                           {"role", "franchise"},
                           {"pannumber", "ABCDE1234F"},
                           {"aadharnumber", "123412341234"},
                           {"@logo", "logo.png"},
                           {"@panimage", "pan.png"},
                           {"@aadharimage", "aadhar.png"}};
         }},
        {"fetch_general_commission", Kind::Form, Scope::Read, party("franchise_id")},
        {"fetch_silver_commission", Kind::Form, Scope::Read, party("franchise_id")},
        {"fetch_gold_commission", Kind::Form, Scope::Read, party("franchise_id")},
        {"diamond_show", Kind::Query, Scope::Read, party("franchise_id")},
        {"user_purchase_by_qr", Kind::Form, Scope::Write,
         [](const Names& n) {
             // Names the customer by mobile, the same one whose id the test looks up for
             // user_purchase. The bill number takes the call's number so that no two calls share
             // one.
             return Fields{{"contact", "9811000011"}, {"franchise_id", id(n.party)},
                           {"amount", "2500"},        {"billno", "Q-" + std::to_string(n.n)},
                           {"fcode", "KIV1002"},      {"buying_item", "General"}};
         }},
        {"user_purchase", Kind::Form, Scope::Write,
         [](const Names& n) {
             return Fields{{"user_id", id(n.customer)},
                           {"franchise_id", id(n.party)},
                           {"name", "x"},
                           {"contact", "x"},
                           {"amount", "2500"},
                           {"billno", "M-" + std::to_string(n.n)},
                           {"fcode", "KIV1002"},
                           {"buying_item", "General"},
                           {"paid_amount", "2500"}};
         }},
        {"alluserdata", Kind::Query, Scope::Session, [](const Names&) { return Fields{}; }},
        {"fetch_franchise_code", Kind::Form, Scope::Read, party("franchise_id")},
        {"franchise_history", Kind::Form, Scope::Read, party("franchise_id")},
        {"delete_purchase", Kind::Form, Scope::Write,
         [](const Names& n) {
             // The request names only the sale and no party, so the expected 403 for other parties
             // requires the server to find out whose sale it is. The same goes for delete_offer
             // and its offer.
             return Fields{{"id", id(n.sale)}};
         }},
        {"cronjob_general", Kind::Query, Scope::Session, [](const Names&) { return Fields{}; }},
        {"cronjob_silver", Kind::Query, Scope::Session, [](const Names&) { return Fields{}; }},
        {"cronjob_gold", Kind::Query, Scope::Session, [](const Names&) { return Fields{}; }},
        {"for_franchise_adminamount", Kind::Json, Scope::Read, party("franchise_id")},
        {"franchise_wallet_history", Kind::Json, Scope::Read, party("franchise_id")},
        {"limit_over_general", Kind::Json, Scope::Write, party("franchise_id")},
        {"limit_over", Kind::Json, Scope::Write, party("franchise_id")},
        {"balance_sheet_admin_data2", Kind::Json, Scope::Read, party("franchise_id")},
        {"party_report", Kind::Query, Scope::Read, party("franchise_id")},
        {"franchise_all_user", Kind::Json, Scope::Read, party("franchise_id")},
        {"offer_insert", Kind::Multipart, Scope::Write,
         [](const Names& n) {
             return Fields{{"title", "Festive"}, {"franchise_id", id(n.party)}, {"@image", "offer.png"}};
         }},
        {"fetch_offer", Kind::Form, Scope::Read, party("franchise_id")},
        {"delete_offer", Kind::Form, Scope::Write,
         [](const Names& n) {
             return Fields{{"offer_id", id(n.offer)}};
         }},
        {"admin_offer_fetch", Kind::Query, Scope::Session, [](const Names&) { return Fields{}; }},
        {"celebration_date_fetch", Kind::Query, Scope::Read,
         [](const Names& n) {
             // This endpoint is listed twice because its scope depends on the fields: with a
             // party's id it reads that party's records, and without one, in the next case, any
             // session will do.
             return Fields{{"filter", "month"}, {"franchise_id", id(n.party)}};
         }},
        {"celebration_date_fetch", Kind::Query, Scope::Session,
         [](const Names&) {
             return Fields{{"filter", "month"}};
         }},
        {"celebration_notification", Kind::Multipart, Scope::Session,
         [](const Names& n) {
             return Fields{{"user_id", id(n.customer)}, {"title", "Happy day"}, {"body", "!"}};
         }},
        {"send_notification", Kind::Form, Scope::Session,
         [](const Names&) {
             return Fields{{"title", "Sale"}, {"body", "Today only"}};
         }},
        {"addsubfranchise", Kind::Multipart, Scope::Write,
         [](const Names& n) {
             // The party named here is the one that gains the branch, so even its own parent is
             // refused. The prefix 94 keeps these mobiles apart from those of addfranchise, which
             // start with 93.
             return Fields{{"main_franchise_id", id(n.party)},
                           {"franchise_name", "Branch"},
                           {"franchise_code", "BR" + std::to_string(n.n)},
                           {"address", "2 Road"},
                           {"city", "Jaipur"},
                           {"state", "Rajasthan"},
                           {"pincode", "302001"},
                           {"gst_number", "08AAAAA0000A1Z5"},
                           {"mobile", numberedMobile("94", n.n)},
                           {"contact_person", "B. Person"},
                           {"password", "secret1"},
                           {"role", "franchise"},
                           {"@logo", "logo.png"}};
         }},
        {"commision_for_subadmin", Kind::Form, Scope::Read, party("franchise_id")},
        {"get_subfranchise", Kind::Form, Scope::Read, party("main_franchise_id")},
        {"onefranchiseshow", Kind::Query, Scope::Read, party("id")},
        {"party_detail_show", Kind::Query, Scope::Read, party("party_id")},
        {"party_detail_save", Kind::Json, Scope::Write,
         [](const Names& n) {
             return Fields{{"action", "insert"}, {"party_id", id(n.party)}, {"established_year", "1999"}};
         }},
        {"forgot_password_franchise", Kind::Json, Scope::OwnPassword,
         [](const Names& n) {
             // Sets the same password that the party_login case sends. This case stands last, so
             // no other case runs after the password has been written.
             return Fields{{"mobile", n.mobile}, {"new_password", "demo1234"}};
         }},
    };
    return all;
}

httplib::Result send(httplib::Client& client, const Case& c, const Fields& fields, const std::string& token) {
    httplib::Headers headers;
    // An empty token leaves the header out altogether, which is how the "no token" holder is
    // played; an unknown token is still sent.
    if (!token.empty())
        headers.emplace("Authorization", "Bearer " + token);
    const std::string path = std::string("/API/") + c.name + ".php";
    switch (c.kind) {
    case Kind::Json: {
        Json body = Json::object();
        // Every value goes out as a JSON string, ids included, so the endpoints are tested with
        // "5" rather than 5.
        for (const auto& [k, v] : fields)
            body[k] = v;
        return client.Post(path.c_str(), headers, body.dump(), "application/json");
    }
    case Kind::Form: {
        httplib::Params params(fields.begin(), fields.end());
        return client.Post(path.c_str(), headers, params);
    }
    case Kind::Query: {
        std::string query;
        // Gives, for example, "?filter=month&franchise_id=5". Nothing is percent-encoded, so a
        // query case may hold only characters that can stand in a URL as they are, as the present
        // ids and words do.
        for (const auto& [k, v] : fields)
            query += (query.empty() ? "?" : "&") + k + "=" + v;
        return client.Get((path + query).c_str(), headers);
    }
    case Kind::Multipart: {
        httplib::MultipartFormDataItems items;
        for (const auto& [k, v] : fields) {
            // The pair "@logo", "logo.png" becomes a part named logo with that file name and a
            // short made-up content; any other pair becomes a plain field with no file name.
            if (k.front() == '@')
                items.push_back({k.substr(1), "\x89PNG picture bytes", v, "application/octet-stream"});
            else
                items.push_back({k, v, "", ""});
        }
        return client.Post(path.c_str(), headers, items);
    }
    }
    return client.Get(path.c_str());
}

// Each endpoint, for the sub-party Sharma Kirana, with the token of the party
// itself, of its parent, of its own sub-party, of an unrelated party, an
// unknown token and none: the status each gets, and nothing changed by any
// refused one.
TEST_F(StrictTest, EveryEndpointServesOnlyThePartiesItsScopeAdmits) {
    Names names;
    names.party = loginId("9000000001");
    names.mobile = "9000000001";
    // Read from the store because customerIdByMobile sends no token, and in strict mode
    // alluserdata answers that with 401.
    names.customer = store_->run([](Db& db) {
        auto q = db.prepare("SELECT id FROM customers WHERE mobile = '9811000011'");
        q.step();
        return q.integer(0);
    });
    const std::int64_t child = addParty("Sharma Kirana Annexe", "9555000900", names.party);
    addParty("Unrelated Traders", "9555000901", 0);
    store_->run([&](Db& db) {
        db.exec(
            "INSERT INTO sales (party_id, customer_id, billno, amount, paid_amount, created_at) VALUES (" +
            id(names.party) + ", " + id(names.customer) + ", 'S-1', 3000, 3000, '2024-05-14 10:00:00')");
        // Taken before the offer is inserted, since that insert changes the last id.
        names.sale = db.lastInsertId();
        db.exec("INSERT INTO offers (party_id, title, created_at) VALUES (" + id(names.party) +
                ", 'Own offer', '2024-05-14 10:00:00')");
        names.offer = db.lastInsertId();
    });
    ASSERT_GT(child, 0);

    // These values index both holderNames and tokens, so the three lists must keep the same order.
    enum Holder { Own, Parent, Child, Other, Unknown, None };
    const char* const holderNames[] = {"own",         "parent",        "sub-party",
                                       "other party", "unknown token", "no token"};
    const std::string tokens[] = {tokenOf("9000000001"),
                                  tokenOf(kDemoMobile),
                                  tokenOf("9555000900"),
                                  tokenOf("9555000901"),
                                  "bm90LWEtcmVhbC10b2tlbi1hdC1hbGwtYXQtYWxsLXJlYWxseQ",
                                  ""};
    // The table of expected statuses. An unknown token is 401 wherever a session is needed, and a
    // known party outside the scope is 403. The sub-party is treated like a stranger: it may not
    // read its parent's records.
    const auto expected = [](Scope scope, Holder h) {
        switch (scope) {
        case Scope::Open:
            return 200;
        case Scope::Session:
            return h == Unknown || h == None ? 401 : 200;
        case Scope::Read:
            return h == Own || h == Parent ? 200 : h == Unknown || h == None ? 401 : 403;
        case Scope::Write:
            return h == Own ? 200 : h == Unknown || h == None ? 401 : 403;
        case Scope::OwnPassword:
            return h == Own ? 200 : h == Unknown ? 401 : 403;
        }
        return 0;
    };

    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // The refused first: each leaves everything as it was.
        for (const Holder h : {Child, Other, Unknown, None, Parent, Own}) {
            SCOPED_TRACE(holderNames[h]);
            const int status = expected(c.scope, h);
            // Raised before the fields are made, so that each call, refused or not, gets numbers
            // of its own.
            ++names.n;
            // Only a call that should be refused is compared with the state before it, as an
            // admitted one may write. It is taken anew for each call because earlier admitted
            // calls have changed the data.
            const std::string before = status == 200 ? std::string() : snapshot();
            const auto result = send(*client_, c, c.fields(names), tokens[h]);
            // Stops the test when no answer came, because the lines below read through the result.
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, status) << result->body;
            const Json answer = parseAnswer(result);
            if (status == 401) {
                // Compares the whole object, so an extra field that told the caller more would
                // fail as well as a changed message.
                EXPECT_EQ(answer, Json({{"success", false},
                                        {"message", "Your session has ended. Please log in again."}}));
            } else if (status == 403) {
                EXPECT_EQ(answer, Json({{"success", false}, {"message", "Not allowed"}}));
            }
            if (status != 200) {
                EXPECT_EQ(snapshot(), before);
            }
        }
    }
    // The party's own delete went through.
    EXPECT_EQ(store_->run([&](Db& db) {
        // The snapshots show that refused deletes kept the sale; this shows that the 200 given to
        // its owner, who calls last, really removed it.
        auto q = db.prepare("SELECT COUNT(*) FROM sales WHERE id = ?");
        q.bindAll(names.sale);
        q.step();
        return q.integer(0);
    }),
              0);
}

// A token is renewed by each request that carries it and ends eight hours
// after the last one; the login answer says so.
TEST_F(StrictTest, SessionsSlideAndEnd) {
    const Json session = login(kDemoMobile, kDemoPassword);
    ASSERT_TRUE(session.contains("token"));
    const std::string token = session["token"];
    // Eight hours in seconds, 28800.
    EXPECT_EQ(session["token_expires_in"], 8 * 60 * 60);
    EXPECT_GE(token.size(), 43u);
    // The 64 characters of URL-safe base64, without padding. At six bits each, the 43 characters
    // asked for above have room for 258 bits.
    EXPECT_EQ(token.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    EXPECT_NE(login(kDemoMobile, kDemoPassword)["token"], token) << "each login opens a session of its own";

    const std::string id = std::to_string(session["data"]["id"].get<std::int64_t>());
    const httplib::Headers bearer{{"Authorization", "Bearer " + token}};
    // Sets the clock to a time counted from the start, not from the previous call, then sends one
    // request with the token. A request without an answer gives -1, which matches no expected
    // status.
    const auto statusAt = [&](std::chrono::seconds later) {
        setNow(startTime() + later);
        const auto result =
            client_->Post("/API/fetch_franchise_code.php", bearer, httplib::Params{{"franchise_id", id}});
        return result ? result->status : -1;
    };
    using std::chrono::hours;
    using std::chrono::seconds;
    // The login was at hour 0. This request moves the end from hour 8 to 15, the one at hour 14
    // moves it to 22, and one second past that is refused. The calls must stay in this order,
    // since each relies on the renewal before it.
    EXPECT_EQ(statusAt(hours(7)), 200);
    EXPECT_EQ(statusAt(hours(14)), 200) << "renewed at hour 7";
    EXPECT_EQ(statusAt(hours(22) + seconds(1)), 401) << "eight hours after the last request";

    // Nothing but the digest of a token is stored.
    EXPECT_EQ(snapshot().find(token), std::string::npos);
    // The snapshot leaves out the sessions table, so the stored hashes are searched separately.
    const std::string sessions = store_->run([](Db& db) {
        std::string all;
        auto q = db.prepare("SELECT token_hash FROM sessions");
        while (q.step())
            all += q.text(0) + "\n";
        return all;
    });
    EXPECT_EQ(sessions.find(token), std::string::npos);
    // Without a stored row the search above would pass on an empty string and prove nothing.
    EXPECT_FALSE(sessions.empty());
}

// Off, the contract as written: no token in the login answer, none asked for.
TEST_F(BackendTest, WithoutStrictModeNoTokenIsIssuedOrAskedFor) {
    const Json session = login(kDemoMobile, kDemoPassword);
    EXPECT_EQ(session["success"], true);
    EXPECT_FALSE(session.contains("token"));
    EXPECT_FALSE(session.contains("token_expires_in"));
    // Sent without an Authorization header, as postForm adds none; strict mode would refuse the
    // same request.
    EXPECT_EQ(postForm("fetch_franchise_code",
                       {{"franchise_id", std::to_string(loginId("9000000001"))}})["success"],
              true);
}

} // namespace
} // namespace party::test
