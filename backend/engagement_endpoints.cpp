// Birthday and anniversary greetings to customers, and notifications to all
// customers. Sent messages are stored; delivering them to customers' devices
// is beyond this stand-in.
#include "endpoint.h"
#include "media.h"

#include <cstdio>
#include <ctime>

namespace party {

namespace {

std::tm localDay(std::chrono::system_clock::time_point t)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm day{};
    localtime_r(&seconds, &day);
    day.tm_hour = 12; // noon: adding days never trips over a clock change
    day.tm_min = day.tm_sec = 0;
    day.tm_isdst = -1;
    return day;
}

std::tm shifted(std::tm day, int days)
{
    day.tm_mday += days;
    std::mktime(&day);
    return day;
}

std::tm fromDate(const Date& d)
{
    std::tm t{};
    t.tm_year = d.year - 1900;
    t.tm_mon = d.month - 1;
    t.tm_mday = d.day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    std::mktime(&t);
    return t;
}

std::string monthDay(const std::tm& t)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d-%02d", t.tm_mon + 1, t.tm_mday);
    return buffer;
}

// The period of a filter as a first and last day, both included.
std::pair<std::tm, std::tm> periodOf(const Input& in, std::chrono::system_clock::time_point now)
{
    const std::string filter = in.required("filter");
    const std::tm today = localDay(now);
    if (filter == "today")
        return {today, today};
    if (filter == "week") {
        const std::tm monday = shifted(today, -((today.tm_wday + 6) % 7));
        return {monday, shifted(monday, 6)};
    }
    if (filter == "month") {
        std::tm first = today;
        first.tm_mday = 1;
        std::mktime(&first);
        std::tm next = first;
        next.tm_mon += 1;
        std::mktime(&next);
        return {first, shifted(next, -1)};
    }
    if (filter == "custom") {
        const auto from = parseDate(in.required("from_date"));
        if (!from)
            throw Refusal("Invalid from_date");
        const auto to = parseDate(in.required("to_date"));
        if (!to)
            throw Refusal("Invalid to_date");
        // The client does not insist on order; a reversed range means the same days.
        return *from <= *to ? std::pair{fromDate(*from), fromDate(*to)} : std::pair{fromDate(*to), fromDate(*from)};
    }
    throw Refusal("Invalid filter");
}

// Customers whose date in the column falls within the period by month and
// day, in the order the days come; a period may run over the year end.
constexpr std::string_view kCelebrations = R"sql(
SELECT id, name, mobile, dob, anniversary_date, substr(DATE_COLUMN, 6, 5) AS md
FROM customers
WHERE DATE_COLUMN IS NOT NULL AND length(DATE_COLUMN) = 10
  AND (?1 = 1
       OR (?2 <= ?3 AND md BETWEEN ?2 AND ?3)
       OR (?2 > ?3 AND (md >= ?2 OR md <= ?3)))
  AND (?4 = 0 OR registered_by = ?4 OR id IN (SELECT customer_id FROM sales WHERE party_id = ?4))
ORDER BY md < ?2, md, name, id
)sql";

Json celebrations(const Input& in, Store& store)
{
    const auto [first, last] = periodOf(in, store.now());
    // The request names no party; "franchise_id", when given, narrows the
    // lists to that party's customers.
    const std::int64_t partyId = in.text("franchise_id") ? in.id("franchise_id") : 0;
    std::tm a = first, b = last;
    // A year or more covers every day; month and day alone cannot tell.
    const bool wholeYear = std::difftime(std::mktime(&b), std::mktime(&a)) >= 365.0 * 86400 - 3600;
    const std::string from = monthDay(first);
    const std::string to = monthDay(last);

    return store.run([&](Db& db) {
        if (partyId > 0)
            requireParty(db, partyId);
        const auto list = [&](std::string_view column) {
            std::string sql(kCelebrations);
            for (size_t at; (at = sql.find("DATE_COLUMN")) != std::string::npos;)
                sql.replace(at, 11, column);
            auto q = db.prepare(sql);
            q.bindAll(wholeYear ? 1 : 0, from, to, partyId);
            Json records = Json::array();
            while (q.step())
                records.push_back(Json{{"id", q.integer(0)},
                                       {"name", q.text(1)},
                                       {"mobile", q.text(2)},
                                       {"dob", q.isNull(3) ? Json(nullptr) : Json(q.text(3))},
                                       {"annivesary_date", q.isNull(4) ? Json(nullptr) : Json(q.text(4))}});
            return records;
        };
        Json answer = success();
        answer["dob_users"] = list("dob");
        answer["anniversary_users"] = list("anniversary_date");
        return answer;
    });
}

Json greeting(const Input& in, Store& store, const Media& media)
{
    const auto customerId = in.id("user_id");
    const std::string title = in.text("title").value_or("");
    const std::string body = in.text("body").value_or("");
    if (trimmed(title).empty() && trimmed(body).empty())
        throw Refusal("title or body is required");
    const std::string now = store.nowText();
    store.run([&](Db& db) {
        auto q = db.prepare("SELECT 1 FROM customers WHERE id = ?");
        q.bindAll(customerId);
        if (!q.step())
            throw Refusal("Customer not found");
    });
    KeptFiles kept(media);
    const std::string image = kept.keep(in.file("image"), "notification");
    store.run([&](Db& db) {
        auto q = db.prepare("INSERT INTO notifications (customer_id, kind, title, body, image, created_at) "
                            "VALUES (?, 'greeting', ?, ?, ?, ?)");
        q.bindAll(customerId, title, body, image, now);
        q.run();
    });
    kept.commit();
    Json answer = success();
    answer["message"] = "Greeting sent";
    return answer;
}

Json broadcast(const Input& in, Store& store)
{
    const std::string title = in.required("title");
    const std::string body = in.required("body");
    const std::string now = store.nowText();
    store.run([&](Db& db) {
        auto q = db.prepare("INSERT INTO notifications (customer_id, kind, title, body, created_at) "
                            "VALUES (NULL, 'broadcast', ?, ?, ?)");
        q.bindAll(title, body, now);
        q.run();
    });
    Json answer = success();
    answer["message"] = "Notification sent";
    return answer;
}

} // namespace

void addEngagementEndpoints(Router& router, const Media& media)
{
    // Without a party the dates cover every customer of the scheme, as the
    // client asks for them; a party named is read as any party's records are.
    router.add("celebration_date_fetch", celebrations, Access::readsIfGiven("franchise_id"));
    // Greetings and notifications name customers of the scheme, no party.
    router.add("celebration_notification",
               Endpoint{[&media](const Input& in, Store& store) { return greeting(in, store, media); }, true, 200,
                        Access::token()});
    // Its client reads only the HTTP status, so a refusal must not be a 200.
    router.add("send_notification", Endpoint{broadcast, false, 400, Access::token()});
}

} // namespace party
