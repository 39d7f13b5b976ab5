/*
 * Checks which customers celebrate in a period, and that greetings and broadcasts are stored.
 * Celebration tests compare the names returned for a query with a fixed list, either against the
 * seeded dates at the fixture's starting time or after rewriting some dates and moving the clock.
 * Message tests post to the server and then count rows directly in the store, so they see whether
 * a refused request left something behind.
 */
#include "backend_fixture.h"

#include <ctime>

namespace party::test {
namespace {

class EngagementTest : public BackendTest {
protected:
    // Keeps the order of the answer, so the comparisons with expected lists check the sorting too.
    std::vector<std::string> names(const Json& list) {
        std::vector<std::string> out;
        for (const auto& r : list)
            out.push_back(r["name"]);
        return out;
    }

    // A null pointer stores SQL NULL, meaning the customer has no such date. The change goes
    // straight to the store the server is using, so the next request sees it.
    void setDates(const char* mobile, const char* dob, const char* anniversary) {
        store_->run([&](Db& db) {
            auto q = db.prepare("UPDATE customers SET dob = ?, anniversary_date = ? WHERE mobile = ?");
            // The numbers are the positions of the placeholders in the statement, counted from 1;
            // the mobile is the third.
            for (const auto& [index, value] : {std::pair{1, dob}, std::pair{2, anniversary}})
                if (value)
                    q.bind(index, value);
                else
                    q.bindNull(index);
            q.bind(3, mobile);
            q.run();
        });
    }

    std::int64_t countNotifications(const char* kind) {
        return store_->run([&](Db& db) {
            auto q = db.prepare("SELECT COUNT(*) FROM notifications WHERE kind = ?");
            q.bindAll(kind);
            q.step();
            return q.integer(0);
        });
    }

    static std::chrono::system_clock::time_point localNoon(int year, int month, int day) {
        std::tm t{};
        // Takes ordinary calendar numbers, so January is passed as 1 and stored as 0.
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = 12;
        t.tm_isdst = -1;
        return std::chrono::system_clock::from_time_t(std::mktime(&t));
    }
};

using Names = std::vector<std::string>;

// The demo data is dated from Wednesday 15 May 2024; its week runs from
// Monday 13 to Sunday 19 May.
TEST_F(EngagementTest, CelebrationsOfAPeriodByMonthAndDay) {
    struct Case {
        const char* query;
        Names birthdays;
        Names anniversaries;
    };
    // The years of the stored dates and of the range do not matter: the range of 17 to 16 May 2021
    // finds the same people as 16 to 17 May 2024, which also shows that reversed bounds are
    // swapped. The April case looks back before the current date. The last case narrows the month
    // to the customers of party 3.
    const Case cases[] = {
        {"filter=today", {"Aarav Sharma", "Priya Patel"}, {"Rohan Mehta"}},
        {"filter=week",
         {"Aarav Sharma", "Priya Patel", "Ananya Iyer", "Siddharth Rao"},
         {"Rohan Mehta", "Priya Patel"}},
        {"filter=month",
         {"Aarav Sharma", "Priya Patel", "Ananya Iyer", "Siddharth Rao", "Rohan Mehta"},
         {"Rohan Mehta", "Priya Patel", "Arjun Nair"}},
        {"filter=custom&from_date=2024-05-16&to_date=2024-05-17", {"Ananya Iyer", "Siddharth Rao"}, {}},
        {"filter=custom&from_date=2021-05-17&to_date=2021-05-16", {"Ananya Iyer", "Siddharth Rao"}, {}},
        {"filter=custom&from_date=2024-04-25&to_date=2024-04-25", {"Vikram Singh"}, {}},
        {"filter=month&franchise_id=3", {"Siddharth Rao"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const Json answer = get(std::string("celebration_date_fetch.php?") + c.query);
        ASSERT_EQ(answer["success"], true) << answer.dump();
        EXPECT_EQ(names(answer["dob_users"]), c.birthdays);
        EXPECT_EQ(names(answer["anniversary_users"]), c.anniversaries);
    }
    // The keys are matched exactly, annivesary_date included, although the table's column is
    // called anniversary_date.
    const Json one = get("celebration_date_fetch.php?filter=today");
    for (const char* key : {"id", "name", "mobile", "dob", "annivesary_date"})
        EXPECT_TRUE(one["dob_users"][0].contains(key)) << key;
}

TEST_F(EngagementTest, PeriodsRunOverTheYearEnd) {
    // Dates on both sides of New Year: birthdays on 30 December, 3 January and 8 January,
    // anniversaries on 31 December and 1 January. The fourth customer has neither and must not
    // appear.
    setDates("9811000001", "1990-12-30", nullptr);
    setDates("9811000002", "1985-01-03", "2010-12-31");
    setDates("9811000003", "1992-01-08", "2012-01-01");
    setDates("9811000004", nullptr, nullptr);
    setNow(localNoon(2025, 1, 1)); // a Wednesday: its week began on Monday 30 December
    struct Case {
        const char* query;
        Names birthdays;
        Names anniversaries;
    };
    // The week runs from 30 December to 5 January, so it takes the birthdays of 30 December and 3
    // January but not 8 January; the custom range up to 10 January adds that one. 30 December is
    // listed before 3 January although its month and day are the later ones, so a plain comparison
    // of month and day would fail here.
    const Case cases[] = {
        {"filter=week", {"Aarav Sharma", "Priya Patel"}, {"Priya Patel", "Rohan Mehta"}},
        {"filter=custom&from_date=2024-12-28&to_date=2025-01-10",
         {"Aarav Sharma", "Priya Patel", "Rohan Mehta"},
         {"Priya Patel", "Rohan Mehta"}},
        {"filter=today", {}, {"Rohan Mehta"}},
        {"filter=custom&from_date=2024-12-31&to_date=2024-12-31", {}, {"Priya Patel"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const Json answer = get(std::string("celebration_date_fetch.php?") + c.query);
        ASSERT_EQ(answer["success"], true) << answer.dump();
        EXPECT_EQ(names(answer["dob_users"]), c.birthdays);
        EXPECT_EQ(names(answer["anniversary_users"]), c.anniversaries);
    }
    // A span of a year or more takes every customer with a date of birth (six now).
    for (const char* range :
         {"from_date=2024-01-01&to_date=2025-01-01", "from_date=2024-01-01&to_date=2024-12-31"})
        EXPECT_EQ(get(std::string("celebration_date_fetch.php?filter=custom&") + range)["dob_users"].size(),
                  6u)
            << range;
}

TEST_F(EngagementTest, CelebrationRequestRefusals) {
    // 30 February has the right form but is no real day, so a check of the digits alone would let
    // it through. The last case shows that the party is checked even when the filter itself is
    // good.
    const std::pair<const char*, const char*> cases[] = {
        {"", "filter is required"},
        {"?filter=yearly", "Invalid filter"},
        {"?filter=custom&from_date=2024-05-01", "to_date is required"},
        {"?filter=custom&from_date=2024-02-30&to_date=2024-03-01", "Invalid from_date"},
        {"?filter=today&franchise_id=999", "Party not found"},
    };
    for (const auto& [query, message] : cases) {
        SCOPED_TRACE(query);
        const Json answer = get(std::string("celebration_date_fetch.php") + query);
        EXPECT_EQ(answer["success"], false);
        EXPECT_EQ(answer["message"], message);
    }
}

TEST_F(EngagementTest, GreetingsAndNotificationsAreStored) {
    const std::string customer = std::to_string(customerIdByMobile("9811000001"));
    const std::string picture = "\x89PNG\r\n\x1a\n greeting";
    // A title is enough; an empty body is accepted beside it.
    Json answer = postMultipart(
        "celebration_notification",
        {{"user_id", customer, "", ""}, {"title", "Happy Birthday! 🎂", "", ""}, {"body", "", "", ""}});
    EXPECT_EQ(answer["success"], true) << answer.dump();
    // The picture's name contains a path and its declared type is a general one. It must still end
    // up as a single file in the notification folder, which the count below confirms.
    answer = postMultipart("celebration_notification",
                           {{"user_id", customer, "", ""},
                            {"title", "Happy Birthday! 🎂", "", ""},
                            {"body", "Hi", "", ""},
                            {"image", picture, "../cake.png", "application/octet-stream"}});
    EXPECT_EQ(answer["success"], true) << answer.dump();
    EXPECT_EQ(storedFiles("notification").size(), 1u);
    EXPECT_EQ(postMultipart("celebration_notification",
                            {{"user_id", "99999", "", ""}, {"title", "x", "", ""}})["message"],
              "Customer not found");
    // A title of one space counts as missing, so neither text is there.
    EXPECT_EQ(postMultipart(
                  "celebration_notification",
                  {{"user_id", customer, "", ""}, {"title", " ", "", ""}, {"body", "", "", ""}})["message"],
              "title or body is required");
    // Two greetings were accepted and two refused, so a count above 2 would mean that a refused
    // one was stored.
    EXPECT_EQ(countNotifications("greeting"), 2);

    // Posted through the client itself because the helper returns only the JSON and drops the
    // status.
    const auto sent = client_->Post("/API/send_notification.php",
                                    httplib::Params{{"title", "Sale"}, {"body", "Big sale today"}});
    // Reading the status of a request that got no response would dereference nothing, so the test
    // stops here in that case.
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->status, 200);
    // Its client reads only the status, so a refusal is not a 200.
    const auto refused =
        client_->Post("/API/send_notification.php", httplib::Params{{"title", "Sale"}, {"body", "  "}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    // The refusal still has the common JSON shape besides its 400 status.
    EXPECT_EQ(parseAnswer(refused)["message"], "body is required");
    // Only the first of the two posts may have left a row.
    EXPECT_EQ(countNotifications("broadcast"), 1);
}

} // namespace
} // namespace party::test
