// Recording, listing, deleting and settling sales.
#include "categories.h"
#include "endpoint.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace party {

namespace {

// Holds one sale on its way to recordSale(). The two purchase handlers read the request into it
// before touching the database, and the QR handler leaves customerId at 0 until it has looked the
// customer up.
struct NewSale {
    std::int64_t partyId;
    std::string partyCode; // as the seller typed or scanned it
    std::int64_t customerId;
    std::string billno;
    double amount;
    double paidAmount;
    std::string buyingItem;
};

// Formats a minimum with one decimal for the refusal message, so 500 reads "500.0".
std::string minimumText(double minimum)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", minimum);
    return buffer;
}

// What store.run() hands back to recordedAnswer() once the insert is done: the new row's id and
// the points it earned.
struct RecordedSale {
    std::int64_t id;
    double points;
};

// Answers are built from plain rows after the database lock is released, so
// that other requests wait only for the queries, not for the JSON.
Json recordedAnswer(const RecordedSale& sale)
{
    Json answer = success();
    answer["message"] = "Purchase recorded successfully";
    answer["data"] = Json{{"id", sale.id}, {"points", sale.points}};
    return answer;
}

// Checks shared by both ways of selling, then the insert. Points are credited
// to the customer at once; the party's wallet sees them when a cron settles.
RecordedSale recordSale(Db& db, const NewSale& sale, const std::string& now)
{
    const auto party = requireParty(db, sale.partyId);
    // A party without a code cannot sell at all: the empty check comes first, so that an empty
    // stored code is not matched by an empty typed one. The query after it only picks the message,
    // telling a code that belongs to another party from one that no party has.
    if (party.partyCode.empty() || party.partyCode != sale.partyCode) {
        auto q = db.prepare("SELECT 1 FROM parties WHERE party_code = ?");
        q.bindAll(sale.partyCode);
        throw Refusal(q.step() ? "Party code does not belong to this party" : "Invalid party code");
    }
    // An item that names no category is still a valid sale: it has no minimum bill, earns no
    // points and is stored with an empty category, which the general cron also picks up.
    const auto category = categoryOf(sale.buyingItem);
    // The comparison is strict, so a bill of exactly the minimum is accepted.
    if (category && sale.amount < category->minimumBill)
        throw Refusal("Minimum amount for " + std::string(category->name) + " is ₹" +
                      minimumText(category->minimumBill));

    // Stays 0 when there is no category or the party has no commission row for it; the sale is
    // then recorded with 0 points instead of being refused.
    double percent = 0;
    if (category) {
        auto q = db.prepare("SELECT percent FROM commission_settings WHERE party_id = ? AND category = ?");
        q.bindAll(sale.partyId, category->key);
        if (q.step())
            percent = q.real(0);
    }
    // A bill of 7200 at 3 percent gives 216 points. The result is stored with the sale, so a later
    // change to the commission setting does not alter sales already recorded.
    const double points = money(sale.amount * percent / 100.0);

    // The literal 0 marks the sale as pending, which is the state the cron queries select on.
    auto insert = db.prepare("INSERT INTO sales (party_id, customer_id, billno, amount, paid_amount, buying_item, "
                             "category, points, settled, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?)");
    insert.bindAll(sale.partyId, sale.customerId, sale.billno, sale.amount, sale.paidAmount, trimmed(sale.buyingItem),
                   category ? category->key : std::string_view(), points, now);
    insert.run();
    // The id has to be read straight after the insert, before another insert on this connection
    // replaces it.
    return {db.lastInsertId(), points};
}

// Sells to a customer known by mobile number. The lookup and recordSale() share one store.run()
// call, so the id found is used in the same turn at the database.
Json purchaseByQr(const Input& in, Store& store)
{
    const std::string contact = in.required("contact");
    NewSale sale{in.id("franchise_id"),
                 in.required("fcode"),
                 0,
                 in.required("billno"),
                 in.amount("amount"),
                 0,
                 in.text("buying_item").value_or("")};
    // This way of selling takes no separate paid amount: the bill counts as paid in full.
    sale.paidAmount = sale.amount;
    const std::string now = store.nowText();
    return recordedAnswer(store.run([&](Db& db) {
        auto q = db.prepare("SELECT id FROM customers WHERE mobile = ?");
        q.bindAll(contact);
        if (!q.step())
            throw Refusal("No registered customer with this contact number");
        // The lambda holds the sale by reference, so this fills the 0 left above before
        // recordSale() reads it.
        sale.customerId = q.integer(0);
        return recordSale(db, sale, now);
    }));
}

// Sells to a customer named by id and, unlike the QR way, accepts an optional paid amount, which
// may only confirm the bill.
Json purchase(const Input& in, Store& store)
{
    NewSale sale{in.id("franchise_id"),
                 in.required("fcode"),
                 in.id("user_id"),
                 in.required("billno"),
                 in.amount("amount"),
                 0,
                 in.text("buying_item").value_or("")};
    sale.paidAmount = sale.amount;
    // A missing or blank paid_amount means paid in full and skips the check.
    if (const auto paid = in.text("paid_amount"); paid && !trimmed(*paid).empty()) {
        const auto value = parseDecimal(*paid);
        // The tolerance absorbs decimal rounding: for a bill of 100, a paid amount of 99.996
        // passes and 99.99 is refused. The value sent is only compared; what gets stored is the
        // bill amount set above.
        if (!value || std::fabs(*value - sale.amount) > 0.005)
            throw Refusal("Paid amount must equal bill amount");
    }
    const std::string now = store.nowText();
    return recordedAnswer(store.run([&](Db& db) {
        // Checked before the insert so that an unknown id gets its own message and no sale is
        // written.
        auto q = db.prepare("SELECT 1 FROM customers WHERE id = ?");
        q.bindAll(sale.customerId);
        if (!q.step())
            throw Refusal("Customer not found");
        return recordSale(db, sale, now);
    }));
}

Json allUsers(const Input&, Store& store)
{
    struct Customer {
        std::int64_t id;
        std::string name, mobile, email, createdAt;
    };
    const auto customers = store.run([](Db& db) {
        std::vector<Customer> rows;
        // The id breaks ties between customers of the same name, which keeps the order stable from
        // call to call.
        auto q = db.prepare("SELECT id, name, mobile, email, created_at FROM customers ORDER BY name, id");
        while (q.step())
            rows.push_back({q.integer(0), q.text(1), q.text(2), q.text(3), q.text(4)});
        return rows;
    });
    // Starts as an array so that having no customers yields an empty list.
    Json list = Json::array();
    for (const auto& c : customers)
        list.push_back(Json{
            {"id", c.id}, {"name", c.name}, {"mobile", c.mobile}, {"email", c.email}, {"created_at", c.createdAt}});
    Json answer = success();
    answer["data"] = std::move(list);
    return answer;
}

Json franchiseCode(const Input& in, Store& store)
{
    const auto id = in.id("franchise_id");
    return store.run([&](Db& db) {
        const auto party = requireParty(db, id);
        // Returned as an answer, not thrown as recordSale() does with its refusals; the lambda's
        // result goes straight out as the response.
        if (party.partyCode.empty())
            return refusal("This account has no party code");
        Json answer = success();
        answer["franchise_code"] = party.partyCode;
        return answer;
    });
}

Json history(const Input& in, Store& store)
{
    const auto id = in.id("franchise_id");
    const auto limit = in.count("limit");
    const auto offset = in.count("offset").value_or(0);
    struct Sale {
        std::int64_t id;
        std::string billno, userName, userMobile;
        double amount, paidAmount;
        std::string buyingItem;
        double points;
        std::string createdAt;
    };
    // Rows and totals are gathered in one store.run() call, so that the summary and the list
    // describe the same state of the table.
    struct Page {
        std::vector<Sale> sales;
        std::int64_t totalRecords = 0;
        double totalSales = 0;
    };
    const Page page = store.run([&](Db& db) {
        requireParty(db, id);
        Page p;
        auto q = db.prepare("SELECT s.id, s.billno, c.name, c.mobile, s.amount, s.paid_amount, s.buying_item, "
                            "s.points, s.created_at FROM sales s JOIN customers c ON c.id = s.customer_id "
                            "WHERE s.party_id = ? ORDER BY s.created_at DESC, s.id DESC LIMIT ? OFFSET ?");
        // Without a limit, -1 is bound, and SQLite reads a negative LIMIT as no limit. The id in
        // the ORDER BY settles equal timestamps, so that pages do not repeat or skip rows.
        q.bindAll(id, limit.value_or(-1), offset);
        while (q.step())
            p.sales.push_back(
                {q.integer(0), q.text(1), q.text(2), q.text(3), q.real(4), q.real(5), q.text(6), q.real(7), q.text(8)});
        // The totals ignore limit and offset: with 24 sales and a limit of 10, total_records is
        // still 24. COALESCE turns the NULL sum of a party without sales into 0.
        auto total = db.prepare("SELECT COUNT(*), COALESCE(SUM(amount), 0) FROM sales WHERE party_id = ?");
        total.bindAll(id);
        // An aggregate without GROUP BY yields exactly one row even when no sale matches, so the
        // result of step() needs no check.
        total.step();
        p.totalRecords = total.integer(0);
        p.totalSales = total.real(1);
        return p;
    });
    Json list = Json::array();
    for (const auto& sale : page.sales)
        list.push_back(Json{{"id", sale.id},
                            {"billno", sale.billno},
                            {"user_name", sale.userName},
                            {"user_mobile", sale.userMobile},
                            {"amount", sale.amount},
                            {"paid_amount", sale.paidAmount},
                            {"buying_item", sale.buyingItem},
                            {"points", sale.points},
                            {"created_at", sale.createdAt}});
    Json answer = success();
    answer["data"] = std::move(list);
    answer["summary"] = Json{{"total_sales", money(page.totalSales)}, {"total_records", page.totalRecords}};
    return answer;
}

Json deletePurchase(const Input& in, Store& store)
{
    const auto id = in.id("id");
    return store.run([&](Db& db) {
        // The sale's wallet credit goes with it (ON DELETE CASCADE), and the
        // customer's points are computed from the remaining sales.
        auto q = db.prepare("DELETE FROM sales WHERE id = ?");
        q.bindAll(id);
        q.run();
        // The count of the delete just run tells whether the id existed; deleting the same sale
        // twice gets the refusal the second time.
        if (db.changes() == 0)
            return refusal("Purchase not found");
        Json answer = success();
        answer["message"] = "Purchase deleted";
        return answer;
    });
}

// Settles every pending sale of the given categories: each sale's points are
// credited to its party's wallet as one entry linked to the sale.
Handler cronEndpoint(std::string label, std::vector<std::string> keys)
{
    // The label and keys are captured by copy because the handler is kept by the router and runs
    // long after cronEndpoint() has returned.
    return [label, keys](const Input&, Store& store) {
        const std::string now = store.nowText();
        return store.run([&](Db& db) {
            // One transaction spans every key, so that wallet credits and settled marks are
            // committed together. A credit without its mark would be paid again by the next run.
            Transaction tx(db);
            double points = 0;
            int settled = 0;
            for (const auto& key : keys) {
                // Counted before the update below, which empties the set this query selects.
                auto sum = db.prepare("SELECT COUNT(*), COALESCE(SUM(points), 0) FROM sales "
                                      "WHERE settled = 0 AND category = ?");
                sum.bindAll(key);
                sum.step();
                // Totals add up over the keys, so the Gold run reports Gold and Diamond sales as
                // one figure.
                settled += static_cast<int>(sum.integer(0));
                points += sum.real(1);
                // Writes one wallet entry per pending sale. Sales with 0 points get no entry, yet
                // the update below still settles them and the count above includes them.
                auto credit = db.prepare("INSERT INTO wallet_entries (party_id, sale_id, company_amount, note, "
                                         "created_at) SELECT party_id, id, points, 'Points for bill ' || billno, ? "
                                         "FROM sales WHERE settled = 0 AND category = ? AND points > 0");
                // The timestamp is bound first because its placeholder stands in the select list,
                // ahead of the category.
                credit.bindAll(now, key);
                credit.run();
                // Has to follow the credit, which finds its sales by settled = 0. Once marked, a
                // sale is skipped by later runs, so running a cron twice credits nothing twice.
                auto mark = db.prepare("UPDATE sales SET settled = 1 WHERE settled = 0 AND category = ?");
                mark.bindAll(key);
                mark.run();
            }
            tx.commit();
            Json answer = success();
            answer["message"] = "Settled " + std::to_string(settled) + " pending " + label + " sales";
            answer["settled"] = settled;
            answer["points"] = money(points);
            return answer;
        });
    };
}

} // namespace

// Finds the party a sale belongs to, or nullopt when there is no such sale. The delete endpoint
// hands it to its access rule.
std::optional<std::int64_t> saleOwner(Db& db, std::int64_t sale)
{
    auto q = db.prepare("SELECT party_id FROM sales WHERE id = ?");
    q.bindAll(sale);
    return q.step() ? std::optional<std::int64_t>(q.integer(0)) : std::nullopt;
}

void addSalesEndpoints(Router& router)
{
    router.add("user_purchase_by_qr", purchaseByQr, Access::writes("franchise_id"));
    router.add("user_purchase", purchase, Access::writes("franchise_id"));
    // The scheme's customers are every party's to sell to.
    router.add("alluserdata", allUsers, Access::token());
    router.add("fetch_franchise_code", franchiseCode, Access::reads("franchise_id"));
    router.add("franchise_history", history, Access::reads("franchise_id"));
    // The request names a sale and not a party, so the owner has to be looked up through
    // saleOwner().
    router.add("delete_purchase", deletePurchase, Access::writesOwned("id", saleOwner));
    // Sales naming no category earn no points; the general run settles them.
    router.add("cronjob_general", cronEndpoint("General", {"general", ""}), Access::token());
    router.add("cronjob_silver", cronEndpoint("Silver", {"silver"}), Access::token());
    // Diamond has no cron of its own: it is settled with Gold, the other premium category.
    router.add("cronjob_gold", cronEndpoint("Gold and Diamond", {"gold", "diamond"}), Access::token());
}

} // namespace party
