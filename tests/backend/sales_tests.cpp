/*
 * Drives the sales endpoints over HTTP and checks that what a sale changes shows up in the totals
 * other endpoints report. The fixture looks up one party and one customer, and figures() reads a
 * snapshot of their totals through five endpoints. A test typically takes a snapshot, posts a sale
 * built by manualSale() or by a form of its own, then compares a second snapshot with the first.
 * Points show at once in the customer's figures but reach the wallet total when the matching cron
 * endpoint has run. Some expected counts, such as 24 sales and 12 customers, depend on the seeded
 * data.
 */
#include "backend_fixture.h"

#include "seed.h"

#include <regex>

namespace party::test {
namespace {

class SalesTest : public BackendTest {
protected:
    // The ids are looked up again for each test, so no test relies on the numbers the seeding
    // happens to hand out.
    void SetUp() override {
        BackendTest::SetUp();
        party_ = std::to_string(loginId(kDemoMobile));
        customer_ = customerIdByMobile("9811000004");
    }

    // Every figure a recorded sale must move, read from its own endpoint.
    struct Figures {
        double historyTotal, reportOverall, reportToday, sheetPurchase, sheetPoints, customerPurchase,
            customerReceive, walletReceive;
        // Compared exactly as an integer, while the sums are doubles and need EXPECT_DOUBLE_EQ,
        // which tolerates a few units of rounding in the last place.
        std::int64_t records;
    };

    // Sends five separate requests, so the snapshot is consistent only while no sale is being
    // recorded. The concurrency test therefore calls it before its threads start and again after
    // they are joined.
    Figures figures() {
        // Zeroed because the two customer fields are assigned only when the customer turns up in
        // the list below.
        Figures f{};
        // One record per page is enough here: the summary covers all sales whatever the limit,
        // which the history test checks.
        const Json history =
            postForm("franchise_history", {{"franchise_id", party_}, {"limit", "1"}, {"offset", "0"}});
        f.historyTotal = history["summary"]["total_sales"].get<double>();
        f.records = history["summary"]["total_records"].get<std::int64_t>();
        const Json report = get("party_report.php?franchise_id=" + party_);
        f.reportOverall = report["data"]["overall_sales"].get<double>();
        f.reportToday = report["data"]["today_sales"].get<double>();
        const Json sheet = postJson("balance_sheet_admin_data2", {{"franchise_id", party_}});
        f.sheetPurchase = sheet["summary"]["total_purchase_amount"].get<double>();
        f.sheetPoints = sheet["summary"]["total_member_points"].get<double>();
        const Json wallet = postJson("franchise_all_user", {{"franchise_id", party_}});
        // The id is compared as a JSON number, so an id sent as text would not match and both
        // fields would stay 0.
        for (const auto& u : wallet["users"])
            if (u["user_id"] == customer_) {
                f.customerPurchase = u["purchase_amount"].get<double>();
                f.customerReceive = u["receive_amount"].get<double>();
            }
        // This total counts settled rewards, unlike receive_amount above, which already includes a
        // reward still waiting for its cron.
        f.walletReceive =
            postJson("franchise_wallet_history", {{"franchise_id", party_}})["summary"]["total_receive"]
                .get<double>();
        return f;
    }

    // Builds a form that is accepted when amount and item are valid. The paid amount repeats the
    // bill amount because a difference is refused. The result is a fresh multimap, so a caller can
    // change a field through find() without adding a second value under the same key.
    httplib::Params manualSale(const std::string& amount, const std::string& item,
                               const std::string& code = kDemoPartyCode) {
        return {{"user_id", std::to_string(customer_)},
                {"franchise_id", party_},
                {"name", "Ananya Iyer"},
                {"contact", "9811000004"},
                {"amount", amount},
                {"billno", "T-1"},
                {"fcode", code},
                {"buying_item", item},
                {"paid_amount", amount}};
    }

    // Kept as text because it goes straight into form fields and the query string; customer_ stays
    // a number so that it can be compared with JSON ids.
    std::string party_;
    std::int64_t customer_ = 0;
};

TEST_F(SalesTest, SaleAppearsInEveryFigureAndDeleteTakesItBack) {
    const Figures before = figures();

    // Silver at the demo franchise's 3 %: 5000 earns 150 points.
    const Json sale = postForm("user_purchase", manualSale("5000", "silver"));
    // An ASSERT, since the lines below read the id and points from an answer that a refusal would
    // not carry.
    ASSERT_EQ(sale["success"], true) << sale.dump();
    EXPECT_EQ(sale["data"]["points"], 150.0);
    const std::string saleId = std::to_string(sale["data"]["id"].get<std::int64_t>());

    Figures after = figures();
    EXPECT_EQ(after.records, before.records + 1);
    EXPECT_DOUBLE_EQ(after.historyTotal, before.historyTotal + 5000);
    EXPECT_DOUBLE_EQ(after.reportOverall, before.reportOverall + 5000);
    EXPECT_DOUBLE_EQ(after.reportToday, before.reportToday + 5000);
    EXPECT_DOUBLE_EQ(after.sheetPurchase, before.sheetPurchase + 5000);
    EXPECT_DOUBLE_EQ(after.sheetPoints, before.sheetPoints + 150);
    EXPECT_DOUBLE_EQ(after.customerPurchase, before.customerPurchase + 5000);
    EXPECT_DOUBLE_EQ(after.customerReceive, before.customerReceive + 150);
    EXPECT_DOUBLE_EQ(after.walletReceive, before.walletReceive) << "credited before the cron settled it";

    // The newest record heads the history.
    const Json first =
        postForm("franchise_history", {{"franchise_id", party_}, {"limit", "1"}, {"offset", "0"}});
    EXPECT_EQ(first["data"][0]["id"].get<std::int64_t>(), sale["data"]["id"].get<std::int64_t>());
    EXPECT_EQ(first["data"][0]["user_name"], "Ananya Iyer");

    // Crons of other categories leave it pending; its own settles it once.
    EXPECT_EQ(get("cronjob_general.php")["success"], true);
    EXPECT_EQ(get("cronjob_gold.php")["success"], true);
    EXPECT_DOUBLE_EQ(figures().walletReceive, before.walletReceive);
    // Exactly 1 means this sale is the one silver reward pending, so other pending silver sales in
    // the seed would break this line. The second run must find 0, or the 150 points would be
    // credited twice.
    EXPECT_EQ(get("cronjob_silver.php")["settled"], 1);
    EXPECT_EQ(get("cronjob_silver.php")["settled"], 0);
    EXPECT_DOUBLE_EQ(figures().walletReceive, before.walletReceive + 150);

    // Deleted after settlement on purpose: the wallet total must drop by the 150 already credited,
    // as well as the sales figures.
    const Json deleted = postForm("delete_purchase", {{"id", saleId}});
    EXPECT_EQ(deleted["success"], true) << deleted.dump();
    after = figures();
    EXPECT_EQ(after.records, before.records);
    EXPECT_DOUBLE_EQ(after.historyTotal, before.historyTotal);
    EXPECT_DOUBLE_EQ(after.reportToday, before.reportToday);
    EXPECT_DOUBLE_EQ(after.sheetPoints, before.sheetPoints);
    EXPECT_DOUBLE_EQ(after.customerReceive, before.customerReceive);
    EXPECT_DOUBLE_EQ(after.walletReceive, before.walletReceive);

    // A second delete must find nothing, otherwise the same amount could be taken off the totals
    // twice.
    EXPECT_EQ(postForm("delete_purchase", {{"id", saleId}})["message"], "Purchase not found");
}

TEST_F(SalesTest, QrSaleFindsTheCustomerByContactNumber) {
    const Figures before = figures();
    // No user_id is sent, so the contact number alone has to lead to the customer. The item in
    // capitals shows that the category is matched regardless of letter case.
    const Json sale = postForm("user_purchase_by_qr", {{"contact", "9811000004"},
                                                       {"franchise_id", party_},
                                                       {"amount", "20000"},
                                                       {"billno", "QR-9"},
                                                       {"fcode", kDemoPartyCode},
                                                       {"buying_item", "GOLD"}});
    ASSERT_EQ(sale["success"], true) << sale.dump();
    const Figures after = figures();
    EXPECT_DOUBLE_EQ(after.customerPurchase, before.customerPurchase + 20000);
    // Gold earns 4 % here: 20000 × 0.04 = 800.
    EXPECT_DOUBLE_EQ(after.customerReceive, before.customerReceive + 800);
}

TEST_F(SalesTest, RefusalsRecordNothing) {
    const auto qr = [&](const char* contact, const char* amount, const char* code, const char* item) {
        return httplib::Params{{"contact", contact}, {"franchise_id", party_}, {"amount", amount},
                               {"billno", "R-1"},    {"fcode", code},          {"buying_item", item}};
    };
    struct Case {
        const char* what;
        const char* endpoint;
        httplib::Params fields;
        const char* message; // nullptr: any message
    };
    // These three start from an accepted form and break one field, so the refusal can only come
    // from that field.
    httplib::Params unknownCustomer = manualSale("3000", "General");
    unknownCustomer.find("user_id")->second = "99999";
    httplib::Params paidDiffers = manualSale("3000", "General");
    paidDiffers.find("paid_amount")->second = "2999";
    httplib::Params noBill = manualSale("3000", "General");
    // Removes the key altogether, which tests an absent field and not a blank one.
    noBill.erase("billno");
    // Amounts sit just under or well under a minimum, and the expected text shows the category
    // tidied: " General " with 1999.99 is answered as General with 2000.0. Party codes, by
    // contrast, must match in letter case.
    const Case cases[] = {
        {"gold below minimum", "user_purchase", manualSale("15000", "gold"),
         "Minimum amount for Gold is ₹20000.0"},
        {"general below minimum", "user_purchase", manualSale("1999.99", " General "),
         "Minimum amount for General is ₹2000.0"},
        {"diamond below minimum", "user_purchase_by_qr", qr("9811000004", "19999", kDemoPartyCode, "diamond"),
         "Minimum amount for Diamond is ₹20000.0"},
        {"unknown party code", "user_purchase", manualSale("3000", "General", "NOPE42"),
         "Invalid party code"},
        {"code of another party", "user_purchase_by_qr", qr("9811000004", "3000", "KIV1002", "General"),
         "Party code does not belong to this party"},
        {"code in other letter case", "user_purchase", manualSale("3000", "General", "kiv1001"),
         "Invalid party code"},
        {"unregistered contact", "user_purchase_by_qr", qr("9000011111", "3000", kDemoPartyCode, "General"),
         "No registered customer with this contact number"},
        {"unknown customer id", "user_purchase", unknownCustomer, "Customer not found"},
        {"paid differs from bill", "user_purchase", paidDiffers, "Paid amount must equal bill amount"},
        {"amount not a number", "user_purchase", manualSale("12abc", "General"), "Invalid amount"},
        {"negative amount", "user_purchase_by_qr", qr("9811000004", "-5000", kDemoPartyCode, "Silver"),
         "Invalid amount"},
        {"missing bill number", "user_purchase", noBill, "billno is required"},
    };
    // Counted once around the whole loop, so a mismatch at the end says that some case recorded a
    // sale but not which one.
    const auto records = figures().records;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Json answer = postForm(c.endpoint, c.fields);
        EXPECT_EQ(answer["success"], false);
        EXPECT_EQ(answer["message"], c.message);
    }
    EXPECT_EQ(figures().records, records);
}

TEST_F(SalesTest, MinimumBoundaryAndItemsWithoutCategory) {
    struct Case {
        const char* amount;
        const char* item;
        double points;
    };
    // The first two sit exactly on their minimum and must pass: 20000 at 4 % gives 800 points,
    // 2000 at 2 % gives 40. Groceries has no category, so even 10 is accepted and earns nothing.
    for (const Case c : {Case{"20000", "Gold", 800}, Case{"2000", "general", 40}, Case{"10", "Groceries", 0},
                         Case{"150.50", "", 0}}) {
        SCOPED_TRACE(std::string(c.item) + " " + c.amount);
        const Json answer = postForm("user_purchase", manualSale(c.amount, c.item));
        ASSERT_EQ(answer["success"], true) << answer.dump();
        EXPECT_DOUBLE_EQ(answer["data"]["points"].get<double>(), c.points);
    }
}

TEST_F(SalesTest, HistoryPagesKeepTheSummaryOverAllSales) {
    const Json all = postForm("franchise_history", {{"franchise_id", party_}});
    ASSERT_EQ(all["success"], true);
    // A reference into all, which must therefore outlive the page checks that compare against it.
    const auto& records = all["data"];
    // Stops the test on another count, because the page table below is worked out for 24 records
    // and indexes up to 22.
    ASSERT_EQ(records.size(), 24u);
    double sum = 0;
    const std::regex timestamp(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
    for (size_t i = 0; i < records.size(); ++i) {
        const auto& r = records[i];
        for (const char* key : {"id", "billno", "user_name", "user_mobile", "amount", "created_at"})
            EXPECT_TRUE(r.contains(key)) << key;
        EXPECT_TRUE(std::regex_match(r["created_at"].get<std::string>(), timestamp)) << r.dump();
        if (i > 0) {
            // Fixed-width, zero-padded timestamps sort the same as text and as time. Equal times
            // are allowed, so sales from the same second do not fail.
            EXPECT_GE(records[i - 1]["created_at"].get<std::string>(), r["created_at"].get<std::string>());
        }
        sum += r["amount"].get<double>();
    }
    EXPECT_DOUBLE_EQ(all["summary"]["total_sales"].get<double>(), sum);

    struct Page {
        const char* limit;
        const char* offset;
        size_t size;
        // Position in the full list of the record that should head the page; not looked at when
        // the page is empty.
        size_t firstIndex;
    };
    // With 24 records, limit 5 at offset 22 leaves records 22 and 23, hence size 2. Offset 30 is
    // past the end and gives an empty page, still with the full sales total.
    for (const Page p :
         {Page{"1", "0", 1, 0}, Page{"5", "3", 5, 3}, Page{"5", "22", 2, 22}, Page{"5", "30", 0, 0}}) {
        SCOPED_TRACE(std::string(p.limit) + "/" + p.offset);
        const Json page = postForm("franchise_history",
                                   {{"franchise_id", party_}, {"limit", p.limit}, {"offset", p.offset}});
        ASSERT_EQ(page["data"].size(), p.size);
        if (p.size > 0) {
            EXPECT_EQ(page["data"][0]["id"], records[p.firstIndex]["id"]);
        }
        EXPECT_DOUBLE_EQ(page["summary"]["total_sales"].get<double>(), sum);
    }
    // A negative, non-numeric or fractional limit must be refused, not quietly replaced by a
    // default.
    for (const char* bad : {"-1", "ten", "1.5"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(postForm("franchise_history", {{"franchise_id", party_}, {"limit", bad}})["success"],
                  false);
    }
}

TEST_F(SalesTest, CustomerListAndPartyCode) {
    const Json users = get("alluserdata.php");
    ASSERT_EQ(users["success"], true);
    ASSERT_EQ(users["data"].size(), 12u);
    for (const auto& u : users["data"]) {
        EXPECT_TRUE(u["id"].is_number_integer());
        EXPECT_EQ(u["mobile"].get<std::string>().size(), 10u);
    }
    EXPECT_EQ(postForm("fetch_franchise_code", {{"franchise_id", party_}})["franchise_code"], kDemoPartyCode);
    const std::string admin = std::to_string(loginId("9123456780"));
    // An id that can log in is not enough to get a code: this one must be refused.
    EXPECT_EQ(postForm("fetch_franchise_code", {{"franchise_id", admin}})["success"], false);
}

TEST_F(SalesTest, ConcurrentSalesAreAllRecorded) {
    const auto records = figures().records;
    constexpr int kThreads = 8, kEach = 5;
    std::vector<std::thread> threads;
    // t is captured by value because the loop changes it while earlier threads are still running.
    // The other captures are shared, and the threads only read them.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // One client per thread, so the requests really overlap on separate connections.
            httplib::Client client("127.0.0.1", port_);
            for (int i = 0; i < kEach; ++i) {
                auto fields = manualSale("2500", "General");
                // Gives the 40 sales distinct bill numbers, from C-0-0 to C-7-4.
                fields.find("billno")->second = "C-" + std::to_string(t) + "-" + std::to_string(i);
                const auto result = client.Post("/API/user_purchase.php", fields);
                // The result is tested first because a failed connection leaves no response to
                // read a body from.
                EXPECT_TRUE(result && result->body.find("\"success\":true") != std::string::npos);
            }
        });
    for (auto& t : threads)
        t.join();
    // 8 threads × 5 sales = 40 more records; a smaller rise means that a sale answered as
    // successful was lost.
    EXPECT_EQ(figures().records, records + kThreads * kEach);
}

} // namespace
} // namespace party::test
