// The party's points wallet and its limits, the balance sheet, the sales
// report and the customers' wallets.
#include "endpoint.h"

#include <array>
#include <ctime>
#include <string>
#include <vector>

namespace party {

namespace {

// Sums over a party's wallet rows. The balance is derived on demand and not stored, so it can't
// drift from the entries: 30000 received and 8000 withdrawn give 22000 available.
struct WalletTotals {
    double receive = 0;
    double withdrawn = 0;
    double available() const { return money(receive - withdrawn); }
};

// An aggregate without GROUP BY yields exactly one row, so the result of step() needs no check.
// For a party without entries SUM is NULL, and COALESCE turns that into 0. Takes a Db rather than
// the Store, so the caller must already be inside Store::run().
WalletTotals walletTotals(Db& db, std::int64_t partyId)
{
    auto q = db.prepare("SELECT COALESCE(SUM(company_amount), 0), COALESCE(SUM(withdraw_amount), 0) "
                        "FROM wallet_entries WHERE party_id = ?");
    q.bindAll(partyId);
    q.step();
    return {money(q.real(0)), money(q.real(1))};
}

// Rows are read under the database lock and turned into JSON after it is
// released, so other requests wait only for the queries.
struct WalletEntry {
    // The fields are filled by position from the SELECT in walletEntries(), so their order and the
    // column order must change together.
    std::int64_t id;
    double companyAmount, withdrawAmount;
    std::string note, createdAt;
};

// Newest first. Timestamps have a resolution of one second, so the id settles the order of entries
// written within the same second.
std::vector<WalletEntry> walletEntries(Db& db, std::int64_t partyId)
{
    std::vector<WalletEntry> entries;
    auto q = db.prepare("SELECT id, company_amount, withdraw_amount, note, created_at FROM wallet_entries "
                        "WHERE party_id = ? ORDER BY created_at DESC, id DESC");
    q.bindAll(partyId);
    while (q.step())
        entries.push_back({q.integer(0), q.real(1), q.real(2), q.text(3), q.text(4)});
    return entries;
}

Json entriesJson(const std::vector<WalletEntry>& entries)
{
    // Starts as an explicit array so that a party without entries gets [] and not null.
    Json list = Json::array();
    for (const auto& e : entries)
        list.push_back(Json{{"id", e.id},
                            {"company_amount", e.companyAmount},
                            {"withdraw_amount", e.withdrawAmount},
                            {"note", e.note},
                            {"created_at", e.createdAt}});
    return list;
}

Json adminAmount(const Input& in, Store& store)
{
    const auto id = in.id("franchise_id");
    // The rows come back by value, so they stay valid once the lock is released. The store's mutex
    // is not recursive: work passed to run() must not call run() again.
    const auto entries = store.run([&](Db& db) {
        // Checked before the query, because an unknown id would otherwise look just like a party
        // with an empty wallet.
        requireParty(db, id);
        return walletEntries(db, id);
    });
    Json answer = success();
    answer["data"] = entriesJson(entries);
    return answer;
}

// Points the party has given to its customers: those its sales earned them.
double pointsGiven(Db& db, std::int64_t partyId)
{
    auto q = db.prepare("SELECT COALESCE(SUM(points), 0) FROM sales WHERE party_id = ?");
    q.bindAll(partyId);
    q.step();
    return money(q.real(0));
}

// "total_given" is read as the points given to customers, not as the
// payments the party has cleared; "available" stays the wallet's balance.
Json walletHistory(const Input& in, Store& store)
{
    const auto id = in.id("franchise_id");
    struct History {
        WalletTotals totals;
        double given = 0;
        std::vector<WalletEntry> entries;
    };
    // All three reads share one run() call, so no other request can write between them and the
    // summary matches the listed entries.
    const History history = store.run([&](Db& db) {
        requireParty(db, id);
        return History{walletTotals(db, id), pointsGiven(db, id), walletEntries(db, id)};
    });
    Json answer = success();
    answer["data"] = entriesJson(history.entries);
    // The three figures need not add up, since given comes from sales and available from wallet
    // entries. With 1000 received, 300 withdrawn and 450 points given, available is 700, not 550.
    answer["summary"] = Json{{"total_receive", history.totals.receive},
                             {"total_given", history.given},
                             {"available", history.totals.available()}};
    return answer;
}

// The client reports a reached limit; each report records a closure and sets
// the party's status to closed. A payment lowers the balance but does not
// reopen the party: reopening is an administrative step outside this server.
Handler limitEndpoint(std::string limitName, std::string label, double limit)
{
    // Captures by copy: the handler is kept by the router and called long after the parameters of
    // limitEndpoint() are gone.
    return [=](const Input& in, Store& store) {
        const auto id = in.id("franchise_id");
        const std::string now = store.nowText();
        return store.run([&](Db& db) {
            requireParty(db, id);
            // The balance is worked out here and not taken from the client's report, under the
            // same lock as the writes below, so no payment can slip in between the check and the
            // closure.
            const double available = walletTotals(db, id).available();
            // A balance equal to the limit counts as reached: with a limit of 25000, 24999 is
            // refused and 25000 closes the party. Returning before the transaction opens means a
            // refusal writes nothing.
            if (available < limit)
                return refusal(label + " limit not reached");
            // Ties the closure row to the status change: if either statement throws, the
            // destructor rolls both back.
            Transaction tx(db);
            auto closure = db.prepare("INSERT INTO party_closures (party_id, limit_name, available, "
                                      "created_at) VALUES (?, ?, ?, ?)");
            closure.bindAll(id, limitName, available, now);
            closure.run();
            auto status = db.prepare("UPDATE parties SET status = 'closed' WHERE id = ?");
            status.bindAll(id);
            status.run();
            tx.commit();
            Json answer = success();
            answer["message"] = label + " limit reached: the party is closed until the payment is cleared";
            answer["status"] = "closed";
            answer["available"] = available;
            return answer;
        });
    };
}

// Customers of a party: those it registered and those who bought from it.
constexpr std::string_view kCustomerFigures = R"sql(
WITH bought AS (
  SELECT customer_id, SUM(amount) AS purchase, SUM(paid_amount) AS paid, SUM(points) AS received
  FROM sales WHERE party_id = ?1 GROUP BY customer_id),
redeemed AS (
  SELECT customer_id, SUM(points) AS withdrawn
  FROM redemptions WHERE party_id = ?1 GROUP BY customer_id)
SELECT c.id, c.name, c.mobile, COALESCE(b.purchase, 0), COALESCE(b.paid, 0), COALESCE(b.received, 0),
       COALESCE(r.withdrawn, 0)
FROM customers c
LEFT JOIN bought b ON b.customer_id = c.id
LEFT JOIN redeemed r ON r.customer_id = c.id
WHERE c.registered_by = ?1 OR b.customer_id IS NOT NULL
ORDER BY c.name, c.id
)sql";

Json allCustomers(const Input& in, Store& store)
{
    const auto id = in.id("franchise_id");
    struct Customer {
        std::int64_t id;
        std::string name, mobile;
        double purchase, received, withdrawn;
    };
    const auto customers = store.run([&](Db& db) {
        requireParty(db, id);
        std::vector<Customer> rows;
        // Sales and redemptions are summed per customer before the joins. Joined raw, a customer
        // with three sales and two redemptions would give six rows and inflated sums.
        auto q = db.prepare(kCustomerFigures);
        // One bound value is enough, as ?1 names the same parameter everywhere in the query.
        q.bindAll(id);
        // Column 4, the paid amount, is skipped here; only balanceSheet() uses it.
        while (q.step())
            rows.push_back({q.integer(0), q.text(1), q.text(2), q.real(3), q.real(5), q.real(6)});
        return rows;
    });
    Json users = Json::array();
    for (const auto& c : customers) {
        const double received = money(c.received);
        // "receive_amount" holds points here, whereas "total_receive_amount" in balanceSheet() is
        // money paid. The wallet is the customer's own: 120 points received and 50 redeemed leave
        // 70.
        users.push_back(Json{{"user_id", c.id},
                             {"username", c.name},
                             {"mobile", c.mobile},
                             {"purchase_amount", money(c.purchase)},
                             {"receive_amount", received},
                             {"wallet", Json{{"available_amount", money(received - c.withdrawn)},
                                             {"withdraw_amount", money(c.withdrawn)}}}});
    }
    Json answer = success();
    answer["users"] = std::move(users);
    return answer;
}

// Adds up the same query that allCustomers() lists, so both cover the same customers. A sale
// without a matching customer row is left out here, though report() counts it.
Json balanceSheet(const Input& in, Store& store)
{
    const auto id = in.id("franchise_id");
    return store.run([&](Db& db) {
        requireParty(db, id);
        std::int64_t members = 0;
        double purchase = 0, paid = 0, points = 0, withdrawn = 0;
        auto q = db.prepare(kCustomerFigures);
        q.bindAll(id);
        while (q.step()) {
            ++members;
            purchase += q.real(3);
            paid += q.real(4);
            points += q.real(5);
            withdrawn += q.real(6);
        }
        Json answer = success();
        answer["summary"] = Json{{"total_members", members},
                                 {"total_purchase_amount", money(purchase)},
                                 {"total_receive_amount", money(paid)},
                                 {"total_member_points", money(points)},
                                 {"total_withdraw_points", money(withdrawn)},
                                 {"total_available_points", money(points - withdrawn)}};
        return answer;
    });
}

// [start, end) of the current day, week (Monday first), month and year in
// local time, as stored timestamps.
std::array<std::pair<std::string, std::string>, 4> reportPeriods(std::chrono::system_clock::time_point now)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm today{};
    // The reentrant form, because handlers run on several threads and localtime() shares one
    // static buffer.
    localtime_r(&seconds, &today);
    today.tm_hour = today.tm_min = today.tm_sec = 0;
    today.tm_isdst = -1;

    // Accepts out-of-range fields, which mktime() normalises: 32 January becomes 1 February.
    // Daylight saving is worked out afresh, since the shifted date may fall on the other side of a
    // clock change. The format must stay that of the stored timestamps, because the report
    // compares them as text.
    const auto text = [](std::tm t) {
        t.tm_isdst = -1;
        std::mktime(&t);
        char buffer[32];
        std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &t);
        return std::string(buffer);
    };
    const auto shifted = [&](int days, int months, int years) {
        std::tm t = today;
        t.tm_mday += days;
        t.tm_mon += months;
        t.tm_year += years;
        return t;
    };

    // tm_wday counts from Sunday as 0, so this steps back 0 days on Monday, 2 on Wednesday and 6
    // on Sunday. On Wednesday 1 May the day becomes -1, which normalises to Monday 29 April; a
    // week can therefore reach into the previous month or year.
    std::tm week = shifted(-((today.tm_wday + 6) % 7), 0, 0);
    std::tm weekEnd = week;
    weekEnd.tm_mday += 7;
    std::tm month = today;
    // The day is set to 1 before the month is advanced; otherwise 31 January plus one month would
    // be 31 February and spill into March.
    month.tm_mday = 1;
    std::tm monthEnd = month;
    // In December this gives month 12, which mktime() turns into January of the next year.
    monthEnd.tm_mon += 1;
    std::tm year = month;
    year.tm_mon = 0;
    std::tm yearEnd = year;
    yearEnd.tm_year += 1;
    // report() picks these by index: day, week, month, year.
    return {{{text(today), text(shifted(1, 0, 0))},
             {text(week), text(weekEnd)},
             {text(month), text(monthEnd)},
             {text(year), text(yearEnd)}}};
}

Json report(const Input& in, Store& store)
{
    const auto id = in.id("franchise_id");
    const auto periods = reportPeriods(store.now());
    return store.run([&](Db& db) {
        requireParty(db, id);
        // One pass over the party's sales fills all five sums. A CASE without a match gives NULL,
        // which SUM ignores, and COALESCE covers a period with no sales at all.
        auto q = db.prepare("SELECT COALESCE(SUM(amount), 0), "
                            "COALESCE(SUM(CASE WHEN created_at >= ?2 AND created_at < ?3 THEN amount END), 0), "
                            "COALESCE(SUM(CASE WHEN created_at >= ?4 AND created_at < ?5 THEN amount END), 0), "
                            "COALESCE(SUM(CASE WHEN created_at >= ?6 AND created_at < ?7 THEN amount END), 0), "
                            "COALESCE(SUM(CASE WHEN created_at >= ?8 AND created_at < ?9 THEN amount END), 0) "
                            "FROM sales WHERE party_id = ?1");
        // Values are bound by number, not by place in the text: ?1 is the party although it
        // appears last, and ?2 to ?9 are the start and end of each period in turn.
        q.bindAll(id, periods[0].first, periods[0].second, periods[1].first, periods[1].second, periods[2].first,
                  periods[2].second, periods[3].first, periods[3].second);
        q.step();
        Json answer = success();
        answer["data"] = Json{{"overall_sales", money(q.real(0))},
                              {"today_sales", money(q.real(1))},
                              {"week_sales", money(q.real(2))},
                              {"month_sales", money(q.real(3))},
                              {"year_sales", money(q.real(4))}};
        return answer;
    });
}

} // namespace

void addWalletEndpoints(Router& router)
{
    router.add("for_franchise_adminamount", adminAmount, Access::reads("franchise_id"));
    router.add("franchise_wallet_history", walletHistory, Access::reads("franchise_id"));
    // A reached limit closes the party: a change, the party's own to report.
    router.add("limit_over_general", limitEndpoint("general", "General category", 25000),
               Access::writes("franchise_id"));
    // Both limits are measured against the same wallet balance: 30000 reaches the general limit
    // only, 50000 reaches both.
    router.add("limit_over", limitEndpoint("premium", "Premium category", 50000), Access::writes("franchise_id"));
    router.add("franchise_all_user", allCustomers, Access::reads("franchise_id"));
    router.add("balance_sheet_admin_data2", balanceSheet, Access::reads("franchise_id"));
    router.add("party_report", report, Access::reads("franchise_id"));
}

} // namespace party
