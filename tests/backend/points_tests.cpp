/*
 * Checks the points bookkeeping by comparing what different endpoints report about the same party,
 * before and after purchases made over HTTP. A sale counts at once in the points given to
 * customers, while the party's own wallet is credited by a later settlement run, so the order of
 * sale, run and reading matters. Most sums are compared within 0.005 because they are added up as
 * floating-point numbers. The report test moves the server's clock with setNow and leaves the sale
 * where it is.
 */
#include "backend_fixture.h"

#include "seed.h"

#include <ctime>

namespace party::test {
namespace {

using namespace std::chrono;

class PointsTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        party_ = std::to_string(loginId(kDemoMobile));
    }

    // Works out the balance from the single wallet entries, credits less withdrawals, and so gives
    // a figure to hold against the server's own summary. It asks afresh on every call, so two
    // calls around an action measure its effect; an empty list gives 0.
    double available() {
        const Json wallet = postJson("for_franchise_adminamount", {{"franchise_id", party_}});
        double sum = 0;
        for (const auto& e : wallet["data"])
            sum += e["company_amount"].get<double>() - e["withdraw_amount"].get<double>();
        return sum;
    }

    std::string party_;
};

TEST_F(PointsTest, WalletEndpointsAgreeAndDemoBalanceApproachesTheGeneralLimit) {
    const Json wallet = postJson("franchise_wallet_history", {{"franchise_id", party_}});
    ASSERT_EQ(wallet["success"], true);
    const auto& summary = wallet["summary"];
    const double balance = available();
    EXPECT_NEAR(summary["available"].get<double>(), balance, 0.005);
    // The upper bound is the figure the next test has to reach with one more sale, so a change to
    // the demo data that moves the balance out of this range affects that test too.
    EXPECT_GE(balance, 20000);
    EXPECT_LT(balance, 25000);
    const Json entries = postJson("for_franchise_adminamount", {{"franchise_id", party_}});
    for (const auto& e : entries["data"]) {
        EXPECT_TRUE(e["company_amount"].is_number());
        EXPECT_TRUE(e["withdraw_amount"].is_number());
        EXPECT_TRUE(e["created_at"].is_string());
    }
}

TEST_F(PointsTest, LimitReportsCloseThePartyOnlyOnceTheLimitIsReached) {
    // The balance is still under the limit, so the report is refused and the login right after
    // must show the party unchanged: the caller's word alone does not close it.
    const Json early = postJson("limit_over_general", {{"franchise_id", party_}});
    EXPECT_EQ(early["success"], false);
    EXPECT_EQ(login(kDemoMobile, kDemoPassword)["data"]["status"], "active");

    // Diamond at 5 %: 80000 adds 4000 points once the gold run settles it.
    const Json sale =
        postForm("user_purchase", {{"user_id", std::to_string(customerIdByMobile("9811000001"))},
                                   {"franchise_id", party_},
                                   {"amount", "80000"},
                                   {"billno", "BIG-1"},
                                   {"fcode", kDemoPartyCode},
                                   {"buying_item", "Diamond"},
                                   {"paid_amount", "80000.00"}});
    ASSERT_EQ(sale["success"], true) << sale.dump();
    // Read after the sale and before the run, so the 4000 points can only come from the
    // settlement.
    const double before = available();
    get("cronjob_gold.php");
    EXPECT_NEAR(available(), before + 4000, 0.005);
    // Stops the test if the balance falls short, since the closing below would then fail for a
    // reason that has nothing to do with the limit check.
    ASSERT_GE(available(), 25000);

    // With the same balance this endpoint refuses and limit_over_general accepts, so the two hold
    // the party to different limits. The refusal has to be tested first, while the party is still
    // open.
    EXPECT_EQ(postJson("limit_over", {{"franchise_id", party_}})["success"], false)
        << "premium limit not reached";
    const Json closed = postJson("limit_over_general", {{"franchise_id", party_}});
    EXPECT_EQ(closed["success"], true) << closed.dump();
    // The closed party can still log in and reads its new state from the answer.
    EXPECT_EQ(login(kDemoMobile, kDemoPassword)["data"]["status"], "closed");
}

// The balance sheet shows "total_given" as the points given to customers,
// not as the payments the party has cleared.
TEST_F(PointsTest, TotalGivenIsThePointsGivenToCustomers) {
    // Both lambdas send a new request each time they are called, so the later comparisons see the
    // state after the sale.
    const auto given = [&] {
        return postJson("franchise_wallet_history", {{"franchise_id", party_}})["summary"]["total_given"]
            .get<double>();
    };
    const auto memberPoints = [&] {
        const Json sheet = postJson("balance_sheet_admin_data2", {{"franchise_id", party_}});
        return sheet["summary"]["total_member_points"].get<double>();
    };
    const double before = given();
    // Without points to start with, the equality below would hold trivially as 0 against 0.
    EXPECT_GT(before, 0);
    EXPECT_NEAR(before, memberPoints(), 0.005);

    const Json sale =
        postForm("user_purchase", {{"user_id", std::to_string(customerIdByMobile("9811000002"))},
                                   {"franchise_id", party_},
                                   {"amount", "5000"},
                                   {"billno", "GIVEN-1"},
                                   {"fcode", kDemoPartyCode},
                                   {"buying_item", "Silver"},
                                   {"paid_amount", "5000"}});
    ASSERT_EQ(sale["success"], true) << sale.dump();
    // Silver at 3 %: 5000 gives 150 points. No settlement run is called in between, so the points
    // given to the customer count as soon as the sale is recorded.
    EXPECT_NEAR(given(), before + 150, 0.005);
    EXPECT_NEAR(given(), memberPoints(), 0.005);
}

// Adds up the per-customer figures and holds the totals of two other endpoints against them, so a
// customer left out or counted twice in one place shows as a difference.
TEST_F(PointsTest, CustomerWalletsAddUpToTheBalanceSheet) {
    const Json users = postJson("franchise_all_user", {{"franchise_id", party_}});
    ASSERT_EQ(users["success"], true);
    double purchase = 0, received = 0, availablePoints = 0;
    for (const auto& u : users["users"]) {
        for (const char* key : {"user_id", "username", "mobile", "purchase_amount", "receive_amount"})
            EXPECT_TRUE(u.contains(key)) << key;
        purchase += u["purchase_amount"].get<double>();
        received += u["receive_amount"].get<double>();
        availablePoints += u["wallet"]["available_amount"].get<double>();
    }
    const Json sheet = postJson("balance_sheet_admin_data2", {{"franchise_id", party_}});
    ASSERT_EQ(sheet["success"], true);
    const auto& s = sheet["summary"];
    // The type is checked separately because JSON numbers compare by value: a count sent as 3.0
    // would otherwise pass as 3.
    EXPECT_TRUE(s["total_members"].is_number_integer());
    EXPECT_EQ(s["total_members"].get<size_t>(), users["users"].size());
    EXPECT_NEAR(s["total_purchase_amount"].get<double>(), purchase, 0.005);
    EXPECT_NEAR(s["total_member_points"].get<double>(), received, 0.005);
    EXPECT_NEAR(s["total_available_points"].get<double>(), availablePoints, 0.005);
    // Ties the three totals together: points received less points withdrawn must leave the points
    // available.
    EXPECT_NEAR(s["total_member_points"].get<double>() - s["total_withdraw_points"].get<double>(),
                availablePoints, 0.005);
    const Json history = postForm("franchise_history", {{"franchise_id", party_}});
    EXPECT_NEAR(history["summary"]["total_sales"].get<double>(), purchase, 0.005);
}

TEST_F(PointsTest, PartyWithoutActivityAnswersZeros) {
    const std::string second = std::to_string(loginId("9000000001"));
    const Json sheet = postJson("balance_sheet_admin_data2", {{"franchise_id", second}});
    ASSERT_EQ(sheet["success"], true);
    // The totals must be the number zero even with no entries behind them; a null here would not
    // equal 0.0.
    EXPECT_EQ(sheet["summary"]["total_purchase_amount"], 0.0);
    EXPECT_EQ(postJson("franchise_wallet_history", {{"franchise_id", second}})["summary"]["total_receive"],
              0.0);
    EXPECT_TRUE(postJson("for_franchise_adminamount", {{"franchise_id", second}})["data"].empty());
    const Json report = get("party_report.php?franchise_id=" + second);
    for (const char* key : {"overall_sales", "today_sales", "week_sales", "month_sales", "year_sales"})
        EXPECT_EQ(report["data"][key], 0.0) << key;
}

// Turns a calendar date into a clock value in the process's local time zone. The tm fields count
// years from 1900 and months from 0, so May 2024 becomes 124 and 4. The -1 lets mktime find out
// whether summer time applies; a fixed 0 could shift the hour.
system_clock::time_point localTime(int year, int month, int day, int hour) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_isdst = -1;
    return system_clock::from_time_t(std::mktime(&t));
}

TEST_F(PointsTest, ReportPeriodsFollowTheClock) {
    // The second franchise has no sales of its own: only this one counts.
    const std::string second = std::to_string(loginId("9000000001"));
    // Has to come before the first setNow, because the sale is dated by the clock the fixture
    // starts with.
    const Json sale = postForm("user_purchase_by_qr", {{"contact", "9811000011"},
                                                       {"franchise_id", second},
                                                       {"amount", "1234.5"},
                                                       {"billno", "P-1"},
                                                       {"fcode", "KIV1002"},
                                                       {"buying_item", "Snacks"}});
    ASSERT_EQ(sale["success"], true) << sale.dump();

    // The sale was made on Wednesday 2024-05-15 at noon.
    struct Case {
        const char* when;
        system_clock::time_point now;
        bool today, week, month, year;
    };
    // Periods are whole calendar units and weeks start on Monday: Sunday the 19th still counts the
    // sale and Monday the 20th at midnight does not. In the last case the clock stands before the
    // sale, at Monday the 13th, yet the week, month and year include it, so a period reaches to
    // its end and not just to the present moment.
    const Case cases[] = {
        {"same day, later", localTime(2024, 5, 15, 23), true, true, true, true},
        {"next day", localTime(2024, 5, 16, 9), false, true, true, true},
        {"Sunday of that week", localTime(2024, 5, 19, 22), false, true, true, true},
        {"next Monday", localTime(2024, 5, 20, 0), false, false, true, true},
        {"next month", localTime(2024, 6, 1, 10), false, false, false, true},
        {"next year", localTime(2025, 1, 1, 0), false, false, false, false},
        {"the Monday before", localTime(2024, 5, 13, 8), false, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        setNow(c.now);
        const Json report = get("party_report.php?franchise_id=" + second);
        ASSERT_EQ(report["success"], true);
        const auto& d = report["data"];
        // The overall figure must not move with the clock. Exact comparison works here because
        // 1234.5 has an exact binary form.
        EXPECT_EQ(d["overall_sales"], 1234.5);
        EXPECT_EQ(d["today_sales"], c.today ? 1234.5 : 0.0);
        EXPECT_EQ(d["week_sales"], c.week ? 1234.5 : 0.0);
        EXPECT_EQ(d["month_sales"], c.month ? 1234.5 : 0.0);
        EXPECT_EQ(d["year_sales"], c.year ? 1234.5 : 0.0);
    }
}

} // namespace
} // namespace party::test
