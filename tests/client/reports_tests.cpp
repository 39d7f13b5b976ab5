// The balance sheet and the sales report against a scripted server, and every points screen against
// party-backend's demo party, where their figures must agree.
#include "app_fixture.h"
#include "backend_process.h"
#include "core/sales_series.h"
#include "screens/wallet/admin_amount.h"
#include "screens/wallet/balance_sheet.h"
#include "screens/wallet/our_users.h"
#include "screens/wallet/report.h"
#include "scripted_server.h"
#include "test_doubles.h"
#include "widgets/bar_chart.h"
#include "widgets/pull_refresh.h"

#include <QAccessible>
#include <QCheckBox>
#include <QCoroTask>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTranslator>

#include <cmath>
#include <ctime>

namespace {

// The four endpoints serve as keys twice: a test scripts an answer under a path, then asks the
// server what was requested there. The balance sheet uses the first three. The report uses the
// last for its figures and shares the sales path for its chart, so requests counted on that path
// may come from either screen.
const QString summaryPath = QStringLiteral("/API/balance_sheet_admin_data2.php");
const QString walletPath = QStringLiteral("/API/franchise_wallet_history.php");
const QString salesPath = QStringLiteral("/API/franchise_history.php");
const QString reportPath = QStringLiteral("/API/party_report.php");

// Mixes numbers and text on purpose. The text "40.5" is read as 40.5, the text "x" cannot be read
// and shows as 0.0, and 0.1 must come out without binary rounding noise. The member count has to
// be a whole JSON number, or the six analytics figures are all lost.
const QByteArray goodSummary =
    R"({"success":true,"summary":{"total_members":7,"total_purchase_amount":1250,"total_receive_amount":12.75,)"
    R"("total_member_points":"40.5","total_withdraw_points":"x","total_available_points":0.1}})";
// Both values sit near a rounding edge: 1234.4 is shown as ₹ 1234 and the text "99.5" as ₹ 100, as
// the wallet figures are printed in whole rupees.
const QByteArray goodWallet = R"({"success":true,"summary":{"total_receive":1234.4,"total_given":"99.5"}})";
const QByteArray goodSales = R"({"success":true,"data":[],"summary":{"total_sales":1234.5}})";
const QByteArray html = "<html>502 Bad Gateway</html>";

// `skip` passes over that many earlier matches: "Total Received" stands on the balance sheet
// twice, so 0 gives the wallet's figure and 1 the analytics row's.
QString valueAfter(QWidget* page, const QString& label, int skip = 0) {
    // Figures stand beside or below their label: the next label in the layout's reading order.
    const QStringList texts = find::visibleTexts(page);
    int seen = 0;
    // The last text is not tried as a label, since nothing follows it. The counter moves on a
    // matching label alone, because && stops before `seen++` on any other text.
    for (int i = 0; i + 1 < texts.size(); ++i)
        if (texts[i] == label && seen++ == skip)
            return texts[i + 1];
    // A label that is missing gives an empty string, so the caller's comparison fails with a
    // readable difference instead of an index out of range.
    return {};
}

// Noon of 15 December 2026, local time.
const QDateTime reportNow(QDate(2026, 12, 15), QTime(12, 0));

using Sums = QList<std::pair<QString, double>>; // bucket start (ISO) and sum, only the non-zero ones

// Empty periods are dropped so that a data row need name just the periods with sales. The number
// of buckets and the two ends of the window are therefore checked separately in salesOverTime().
Sums nonZero(const salesseries::Series& series) {
    Sums sums;
    for (const salesseries::Bucket& bucket : series.buckets)
        if (bucket.sum != 0)
            sums << std::pair{bucket.start.toString(Qt::ISODate), bucket.sum};
    return sums;
}

// The computer's time zone, for as long as this lives; nothing changes for an empty zone.
class ComputerZone {
public:
    // The old value is read before the new one is set, which relies on the members being declared
    // in this order. `m_hadOne` is kept as well because qgetenv() gives an empty array both for an
    // unset variable and for an empty one, and the destructor has to restore the right one of the
    // two.
    explicit ComputerZone(const QByteArray& zone)
        : m_zone(zone)
        , m_before(qgetenv("TZ"))
        , m_hadOne(qEnvironmentVariableIsSet("TZ")) {
        if (!m_zone.isEmpty())
            set(m_zone, true);
    }
    // Putting the zone back in a destructor covers a failing check too: QCOMPARE returns from the
    // test function early, and the next data row must not inherit the zone.
    ~ComputerZone() {
        if (!m_zone.isEmpty())
            set(m_before, m_hadOne);
    }
    // A copy would restore the zone a second time, perhaps while the first object is still meant
    // to be in force.
    ComputerZone(const ComputerZone&) = delete;
    ComputerZone& operator=(const ComputerZone&) = delete;

private:
    static void set(const QByteArray& zone, bool present) {
        if (present)
            qputenv("TZ", zone);
        else
            qunsetenv("TZ");
        // The C library keeps the zone it has already worked out; tzset() makes it read TZ again,
        // after setting and after restoring alike.
        tzset();
    }
    QByteArray m_zone;
    QByteArray m_before;
    bool m_hadOne;
};

} // namespace

// Qt Test runs the private slots as tests, and a slot named like a test with `_data` added
// supplies its rows. The test body runs once for each row and builds its own server and
// application, so scripted answers and recorded requests do not carry over from row to row.
class ReportsTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Values are streamed in the order of the columns. The three answers vary independently, to
    // show that a failed request zeroes its own figures and leaves those of the other two
    // standing.
    void balanceSheet_data() {
        QTest::addColumn<QByteArray>("summary");
        QTest::addColumn<QByteArray>("wallet");
        QTest::addColumn<QByteArray>("sales");
        QTest::addColumn<QStringList>("figures"); // sales, received, given, then the six analytics rows
        // Three number formats meet here: sales with two decimals (1234.5 gives 1234.50), the
        // wallet in whole rupees, and the analytics with at least one decimal but no padding
        // beyond it (1250 gives 1250.0, 12.75 stays).
        QTest::newRow("all answer") << goodSummary << goodWallet << goodSales
                                    << QStringList{"₹ 1234.50", "₹ 1234", "₹ 100", "7",  "₹ 1250.0",
                                                   "₹ 12.75",   "40.5",   "0.0",   "0.1"};
        QTest::newRow("summary fails")
            << html << goodWallet << goodSales
            << QStringList{"₹ 1234.50", "₹ 1234", "₹ 100", "0", "₹ 0.0", "₹ 0.0", "0.0", "0.0", "0.0"};
        // A member count sent as text is refused, unlike the points, which may be text. It takes
        // the whole summary with it: the purchase amount of 500 is perfectly readable, yet ₹ 0.0
        // is expected.
        QTest::newRow("members as text")
            << QByteArray(R"({"success":true,"summary":{"total_members":"12","total_purchase_amount":500}})")
            << goodWallet << goodSales
            << QStringList{"₹ 1234.50", "₹ 1234", "₹ 100", "0", "₹ 0.0", "₹ 0.0", "0.0", "0.0", "0.0"};
        // 12.0 is a whole value but is written as a floating-point number in the JSON, and that is
        // enough to reject the summary just as the text "12" does.
        QTest::newRow("members as 12.0")
            << QByteArray(R"({"success":true,"summary":{"total_members":12.0,"total_purchase_amount":500}})")
            << goodWallet << goodSales
            << QStringList{"₹ 1234.50", "₹ 1234", "₹ 100", "0", "₹ 0.0", "₹ 0.0", "0.0", "0.0", "0.0"};
        // Success without a `summary` object counts as zero received and given. A refusal of the
        // sales likewise gives ₹ 0.00, while the analytics from the good summary remain.
        QTest::newRow("wallet without summary, sales refused")
            << goodSummary << QByteArray(R"({"success":true})") << QByteArray(R"({"success":false})")
            << QStringList{"₹ 0.00", "₹ 0", "₹ 0", "7", "₹ 1250.0", "₹ 12.75", "40.5", "0.0", "0.1"};
        // `success` has to be the JSON value true. The text "true" is treated as a refusal, so the
        // member count of 3 is not shown.
        QTest::newRow("success as text")
            << QByteArray(R"({"success":"true","summary":{"total_members":3}})") << goodWallet << html
            << QStringList{"₹ 0.00", "₹ 1234", "₹ 100", "0", "₹ 0.0", "₹ 0.0", "0.0", "0.0", "0.0"};
    }
    void balanceSheet() {
        QFETCH(QByteArray, summary);
        QFETCH(QByteArray, wallet);
        QFETCH(QByteArray, sales);
        QFETCH(QStringList, figures);
        ScriptedServer server;
        server.answer(summaryPath, summary);
        server.answer(walletPath, wallet);
        server.answer(salesPath, sales);
        AppFixture app(server.baseUrl(), {600, 900});
        // Written before the page is opened, so that the first requests already carry it. It comes
        // back as `franchise_id` in the checks at the end; with no stored id the screens send "0",
        // as the next test expects.
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("41"));
        auto* page = app.open<BalanceSheet>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        // Gathered in the order of the `figures` column, so that one comparison covers the nine
        // figures and a failure shows which position differs.
        const QStringList shown = {valueAfter(page, QStringLiteral("TOTAL PARTY SALES")),
                                   valueAfter(page, QStringLiteral("Total Received")),
                                   valueAfter(page, QStringLiteral("Total Given")),
                                   valueAfter(page, QStringLiteral("Total Members")),
                                   valueAfter(page, QStringLiteral("Total Purchase")),
                                   valueAfter(page, QStringLiteral("Total Received"), 1),
                                   valueAfter(page, QStringLiteral("Member Points")),
                                   valueAfter(page, QStringLiteral("Withdraw Points")),
                                   valueAfter(page, QStringLiteral("Available Points"))};
        QCOMPARE(shown, figures);
        // Comparing the answer itself picks out the row whose summary is not JSON. The refused and
        // badly typed summaries are not required to log anything here.
        if (summary == html)
            QVERIFY(app.logged(QStringLiteral("Error fetching balance sheet summary: ")));

        // The first two requests send JSON with the id as text, the third sends form fields. A
        // limit of 1 is enough for the sales, because the screen takes the total from the answer's
        // summary and not from the list.
        QCOMPARE(server.requests(summaryPath).value(0).body, QByteArray(R"({"franchise_id":"41"})"));
        QCOMPARE(server.requests(walletPath).value(0).body, QByteArray(R"({"franchise_id":"41"})"));
        QCOMPARE(
            server.requests(salesPath).value(0).fields(),
            (QList<std::pair<QString, QString>>{{"franchise_id", "41"}, {"limit", "1"}, {"offset", "0"}}));
    }

    // The three requests are out together; the screen redraws once, when the last has ended, and a
    // refresh keeps the old figures meanwhile, without the progress indicator.
    void loadsTogetherAndRefreshesInPlace() {
        ScriptedServer server;
        // The final `true` holds the answer back until release(). Answers scripted for the same
        // path are served in the order they were added, so the one after this belongs to the
        // refresh.
        server.answer(summaryPath, {goodSummary, "application/json", 200, true});
        // On refresh, a spoilt member count leaves all six analytics figures as they were.
        server.answer(summaryPath,
                      R"({"success":true,"summary":{"total_members":"9","total_purchase_amount":1}})");
        server.answer(walletPath, {goodWallet, "application/json", 200, true});
        server.answer(salesPath, {goodSales, "application/json", 200, true});
        server.answer(salesPath, R"({"success":true,"summary":{"total_sales":10}})");
        AppFixture app(server.baseUrl(), {1280, 900});
        auto* page = app.open<BalanceSheet>();
        // No answer has been let out yet, so reaching three requests proves that none of them
        // waits for another. Sent one after the other, they would stall at the first and this wait
        // would time out.
        QVERIFY(app.waitFor([&] {
            return server.count(summaryPath) + server.count(walletPath) + server.count(salesPath) == 3;
        }));
        QVERIFY(page->state().loading());
        QCOMPARE(server.requests(summaryPath).value(0).body, QByteArray(R"({"franchise_id":"0"})"));
        server.release();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        QCOMPARE(valueAfter(page, QStringLiteral("Total Members")), QStringLiteral("7"));

        page->refresher().trigger();
        // Checked straight after the trigger, before control returns to the event loop and any new
        // answer can arrive. A refresh that fell back to the loading state or cleared the figures
        // would be caught here.
        QVERIFY(!page->state().loading());
        QVERIFY(find::shows(page, QStringLiteral("₹ 1234.50")));
        QVERIFY(app.waitFor([&] { return !page->refresher().refreshing(); }));
        QCOMPARE(server.count(summaryPath), 2);
        // The sales moved from 1234.50 to 10.00, which shows that the refresh was applied. The
        // members stay at 7, not 9, and the purchases at 1250.0, not 1. The same kind of spoilt
        // summary on a first load gives zeros, there being no earlier figures to keep.
        QCOMPARE(valueAfter(page, QStringLiteral("TOTAL PARTY SALES")), QStringLiteral("₹ 10.00"));
        QCOMPARE(valueAfter(page, QStringLiteral("Total Members")), QStringLiteral("7"));
        QCOMPARE(valueAfter(page, QStringLiteral("Total Purchase")), QStringLiteral("₹ 1250.0"));
    }

    // An empty `shown` list stands for the failure view, so it doubles as the expected outcome and
    // as the switch for the layout checks.
    void reportFirstLoad_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("shown"); // overall, today, week, month, year; empty: failed
        const QByteArray figures =
            R"({"success":true,"data":{"overall_sales":1234,"today_sales":0,"week_sales":1234.4,"month_sales":1234.5,"year_sales":99999.99}})";
        // The overall figure has two decimals and the other four are rounded to whole rupees:
        // 1234.4 gives 1234, 1234.5 gives 1235 and 99999.99 gives 100000. A true zero is shown as
        // ₹ 0, which must stay distinct from the dash for an absent figure.
        QTest::newRow("figures") << figures
                                 << QStringList{"₹ 1234.00", "₹ 0", "₹ 1234", "₹ 1235", "₹ 100000"};
        // Here text is not accepted as a number, in contrast to the balance sheet. Text, null and
        // absent figures alike become a dash, and the load still counts as successful because
        // `data` is an object.
        QTest::newRow("figure as text")
            << QByteArray(R"({"success":true,"data":{"overall_sales":"12.5","today_sales":null}})")
            << QStringList{"₹ -", "₹ -", "₹ -", "₹ -", "₹ -"};
        QTest::newRow("refused") << QByteArray(R"({"success":false,"data":{"overall_sales":1}})")
                                 << QStringList{};
        QTest::newRow("success as text")
            << QByteArray(R"({"success":"true","data":{"overall_sales":1}})") << QStringList{};
        // Success alone is not enough on a first load: `data` must be an object, so null and a
        // list both lead to the failure view.
        QTest::newRow("data null") << QByteArray(R"({"success":true,"data":null})") << QStringList{};
        QTest::newRow("data a list") << QByteArray(R"({"success":true,"data":[1]})") << QStringList{};
        QTest::newRow("not json") << html << QStringList{};
    }
    void reportFirstLoad() {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, shown);
        ScriptedServer server;
        server.answer(reportPath, answer);
        AppFixture app(server.baseUrl(), {600, 900});
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("41"));
        auto* page = app.open<Report>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        // Tests both directions at once: the message has to be there when no figures are expected,
        // and has to be absent when they are.
        QCOMPARE(find::shows(page, QStringLiteral("Failed to load data")), shown.isEmpty());
        if (!shown.isEmpty()) {
            QCOMPARE(valueAfter(page, QStringLiteral("OVERALL REVENUE")), shown[0]);
            // The order matches `shown` from its second entry on, hence `shown[i + 1]` below. The
            // first entry is the overall revenue, which is not a tile.
            const QStringList labels = {"Today's Sales", "This Week", "This Month", "This Year"};
            for (int i = 0; i < 4; ++i) {
                const QString figure = labels[i] + QLatin1Char(' ') + shown[i + 1];
                bool found = false;
                // A tile is recognised by its accessible name, label and figure together as in
                // "This Week ₹ 1234", so this also checks what a screen reader is given.
                // isVisibleTo() leaves out labels hidden inside the page.
                for (QLabel* label : page->findChildren<QLabel*>())
                    found = found || (label->accessibleName() == figure && label->isVisibleTo(page));
                QVERIFY2(found, qPrintable(figure));
            }
            // Two rows of two tiles in the compact layout, one row of four in the wide one.
            const auto rowsOfTiles = [&] {
                // The labels are searched for afresh on each call, so the result holds even if a
                // resize replaces the widgets. Positions are mapped to the page, because tiles may
                // sit in different parents and their own coordinates could not be compared.
                QList<int> tops;
                for (int i = 0; i < 4; ++i)
                    for (QLabel* label : page->findChildren<QLabel*>())
                        if (label->accessibleName().startsWith(labels[i] + QLatin1Char(' ')))
                            tops << label->mapTo(page, QPoint()).y();
                return tops;
            };
            QList<int> tops = rowsOfTiles();
            // Must come before the indexing below. It also fails if a label has no tile or more
            // than one, which would shift the positions in the list.
            QCOMPARE(tops.size(), 4);
            QVERIFY(tops[0] == tops[1] && tops[2] == tops[3] && tops[2] > tops[0]);
            // The note belongs to the wide layout only.
            QVERIFY(!find::shows(page,
                                 QStringLiteral("Total revenue generated through your franchise account.")));
            app.resize(1280);
            tops = rowsOfTiles();
            QVERIFY(tops[0] == tops[1] && tops[1] == tops[2] && tops[2] == tops[3]);
            QVERIFY(
                find::shows(page, QStringLiteral("Total revenue generated through your franchise account.")));
            QVERIFY(find::shows(page, QStringLiteral("Sales Analytics")));
        }
        // Outside the branch above, so the failing rows check the request as well. Unlike the
        // balance sheet's requests, the id travels in the query of a GET.
        const auto request = server.requests(reportPath).value(0);
        QCOMPARE(request.method, QStringLiteral("GET"));
        QCOMPARE(request.query, QStringLiteral("franchise_id=41"));
    }

    // A refresh that is refused or unreadable leaves the old ₹ 10.00 standing. An answer that
    // reports success but brings no data is different: it is accepted as the newest state and
    // replaces the figures with the failure view.
    void reportRefresh_data() {
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QString>("overall"); // empty: "Failed to load data"
        QTest::newRow("new figures") << QByteArray(R"({"success":true,"data":{"overall_sales":50.5}})")
                                     << QStringLiteral("₹ 50.50");
        QTest::newRow("refused keeps") << QByteArray(R"({"success":false})") << QStringLiteral("₹ 10.00");
        QTest::newRow("not json keeps") << html << QStringLiteral("₹ 10.00");
        QTest::newRow("success as text keeps")
            << QByteArray(R"({"success":"true","data":{"overall_sales":1}})") << QStringLiteral("₹ 10.00");
        QTest::newRow("no data fails") << QByteArray(R"({"success":true})") << QString();
    }
    void reportRefresh() {
        QFETCH(QByteArray, second);
        QFETCH(QString, overall);
        ScriptedServer server;
        server.answer(reportPath, R"({"success":true,"data":{"overall_sales":10}})");
        server.answer(reportPath, second);
        AppFixture app(server.baseUrl());
        auto* page = app.open<Report>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        QCOMPARE(valueAfter(page, QStringLiteral("OVERALL REVENUE")), QStringLiteral("₹ 10.00"));
        page->refresher().trigger();
        // Both conditions are needed: the second request must have reached the server, and the
        // page must have finished with it. The refresh state alone could not tell a completed
        // refresh from one that sent nothing.
        QVERIFY(
            app.waitFor([&] { return server.count(reportPath) == 2 && !page->refresher().refreshing(); }));
        if (overall.isEmpty()) {
            QVERIFY(find::shows(page, QStringLiteral("Failed to load data")));
            // That view offers no reload: pulling on it asks for nothing.
            QSignalSpy asked(&page->refresher(), &PullToRefresh::refreshRequested);
            // The spy was created after the first pull, so it counts this one alone. The signal is
            // checked along with the state because a request that ended at once would leave no
            // trace in the latter.
            page->refresher().trigger();
            QCOMPARE(asked.count(), 0);
            QVERIFY(!page->refresher().refreshing());
        } else {
            QCOMPARE(valueAfter(page, QStringLiteral("OVERALL REVENUE")), overall);
        }
        // Index 1 is the refresh. No user id was stored in this test, so it goes out with 0.
        QCOMPARE(server.requests(reportPath).value(1).query, QStringLiteral("franchise_id=0"));
    }

    // The chart's sums: by the local date of "created_at", whatever its time of day, over a window
    // that ends today, every period present; what cannot be placed or read is left out, and the
    // unreadable amounts and the sales dated after today counted. `zone` is the computer's time
    // zone (POSIX TZ), where it matters.
    void salesOverTime_data() {
        QTest::addColumn<QByteArray>("sales");
        QTest::addColumn<bool>("months");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<Sums>("sums");
        QTest::addColumn<int>("unreadable");
        QTest::addColumn<int>("afterToday");
        const QTime noon(12, 0);
        // One second before midnight belongs to the 14th. Midnight itself belongs to the 15th,
        // where 5.5 sent as text and 1 make 6.5. A space and a "T" between date and time are both
        // accepted.
        QTest::newRow("local midnight divides days")
            << QByteArray(R"([{"amount":10,"created_at":"2026-12-14 23:59:59"},)"
                          R"({"amount":"5.5","created_at":"2026-12-15T00:00:00"},)"
                          R"({"amount":1,"created_at":"2026-12-15 00:00:00"}])")
            << false << noon << QByteArray() << Sums{{"2026-12-14", 10}, {"2026-12-15", 6.5}} << 0 << 0;
        // At 20:15, the sales of 23:00 and 23:59:59 are still to come but count today: 10 + 3 +
        // 0.5 = 13.5. The three later ones are counted as after today. The last has an unreadable
        // amount too, yet `unreadable` stays 0, so a sale is counted under one kind, with the date
        // deciding first.
        QTest::newRow("later today counts today; tomorrow, from midnight on, is left out")
            << QByteArray(R"([{"amount":10,"created_at":"2026-12-15 23:00:00"},)"
                          R"({"amount":3,"created_at":"2026-12-15 11:59:59"},)"
                          R"({"amount":0.5,"created_at":"2026-12-15 23:59:59"},)"
                          R"({"amount":7,"created_at":"2026-12-16 00:00:00"},)"
                          R"({"amount":2,"created_at":"2026-12-16 09:00:00"},)"
                          R"({"amount":"abc","created_at":"2027-01-01"}])")
            << false << QTime(20, 15) << QByteArray() << Sums{{"2026-12-15", 13.5}} << 0 << 3;
        // Per month the limit is the end of the current month, not of today: the sale of 31
        // December joins that of the 15th, 5 + 1 = 6, and just the one of 1 January counts as
        // after today.
        QTest::newRow("per month, later this month counts this month")
            << QByteArray(R"([{"amount":5,"created_at":"2026-12-31 23:59:59"},)"
                          R"({"amount":1,"created_at":"2026-12-15 08:00:00"},)"
                          R"({"amount":7,"created_at":"2027-01-01 00:00:00"}])")
            << true << noon << QByteArray() << Sums{{"2026-12-01", 6}} << 0 << 1;
        // India, 5 h 30 ahead of UTC; at 20:15 there, 18:30 UTC is midnight.
        QTest::newRow("times with an offset, in the computer's zone")
            << QByteArray(R"([{"amount":4,"created_at":"2026-12-15T17:00:00Z"},)"
                          R"({"amount":5,"created_at":"2026-12-15T23:30:00+05:30"},)"
                          R"({"amount":1,"created_at":"2026-12-14T20:00:00-08:00"},)"
                          R"({"amount":2,"created_at":"2026-12-15T18:29:59Z"},)"
                          R"({"amount":6,"created_at":"2026-12-15T18:30:00Z"},)"
                          R"({"amount":8,"created_at":"2026-12-14T18:29:59Z"}])")
            << false << QTime(20, 15) << QByteArray("IST-5:30") << Sums{{"2026-12-14", 8}, {"2026-12-15", 12}}
            << 0 << 1;
        // The four counted are "abc", the absent amount, null and "nan", which must not be let
        // through as a number since it would poison the sum. The "abc" of 2025 lies before the
        // window and is not counted, nor is the 9, whose date cannot be read.
        QTest::newRow("unreadable amounts are counted, not summed")
            << QByteArray(R"([{"amount":"abc","created_at":"2026-12-10 10:00:00"},)"
                          R"({"created_at":"2026-12-10 10:00:00"},)"
                          R"({"amount":null,"created_at":"2026-12-10 10:00:00"},)"
                          R"({"amount":"nan","created_at":"2026-12-10 10:00:00"},)"
                          R"({"amount":"4","created_at":"2026-12-10 10:00:00"},)"
                          R"({"amount":"abc","created_at":"2025-01-01 10:00:00"},)"
                          R"({"amount":9,"created_at":"yesterday"}])")
            << false << noon << QByteArray() << Sums{{"2026-12-10", 4}} << 4 << 0;
        // The window runs from 16 November to 15 December, 15 days in either month. The sale of 15
        // November falls one hour short of it and is dropped without being counted, as sales
        // before the window are not reported.
        QTest::newRow("30 days with gaps, the first and the last")
            << QByteArray(R"([{"amount":1,"created_at":"2026-11-15 23:00:00"},)"
                          R"({"amount":2,"created_at":"2026-11-16 00:00:00"},)"
                          R"({"amount":3,"created_at":"2026-12-01 08:00:00"},)"
                          R"({"amount":4,"created_at":"2026-12-15 08:00:00"}])")
            << false << noon << QByteArray() << Sums{{"2026-11-16", 2}, {"2026-12-01", 3}, {"2026-12-15", 4}}
            << 0 << 0;
        // A date without a time is accepted, so January holds 2 + 3 = 5. The last second of 2025
        // lies just before the twelve months.
        QTest::newRow("12 months, across the year")
            << QByteArray(R"([{"amount":1,"created_at":"2025-12-31 23:59:59"},)"
                          R"({"amount":2,"created_at":"2026-01-01"},)"
                          R"({"amount":3,"created_at":"2026-01-31 10:00:00"},)"
                          R"({"amount":4.25,"created_at":"2026-12-15 08:00:00"}])")
            << true << noon << QByteArray() << Sums{{"2026-01-01", 5}, {"2026-12-01", 4.25}} << 0 << 0;
        // An object in place of the list gives no sums and no counts, but the thirty empty days
        // are still built, as the test checks for this row too.
        QTest::newRow("not a list") << QByteArray(R"({"amount":1})") << false << noon << QByteArray()
                                    << Sums{} << 0 << 0;
    }
    void salesOverTime() {
        QFETCH(QByteArray, sales);
        QFETCH(bool, months);
        QFETCH(QTime, now);
        QFETCH(QByteArray, zone);
        QFETCH(Sums, sums);
        QFETCH(int, unreadable);
        QFETCH(int, afterToday);
        // Has to exist before the sums are made and stay until they are, because the dates are
        // turned into local ones inside that call.
        const ComputerZone computerZone(zone);
        const auto period = months ? salesseries::Period::Month : salesseries::Period::Day;
        // The view passed to the parser points into `sales`, which outlives the call. Text that
        // does not parse becomes a null Json. The date is fixed by `reportNow` and the row
        // supplies just the time of day.
        const salesseries::Series series = salesseries::sum(
            json::parse(std::string_view(sales.constData(), size_t(sales.size()))).value_or(Json()), period,
            QDateTime(reportNow.date(), now));
        // Checked for every row, so the window must depend on the date and period alone. It keeps
        // its full length and both ends even where the sales are few or absent.
        QCOMPARE(series.buckets.size(), months ? 12 : 30);
        QCOMPARE(series.buckets.first().start, months ? QDate(2026, 1, 1) : QDate(2026, 11, 16));
        QCOMPARE(series.buckets.last().start, months ? QDate(2026, 12, 1) : QDate(2026, 12, 15));
        QCOMPARE(nonZero(series), sums);
        QCOMPARE(series.unreadable, unreadable);
        QCOMPARE(series.afterToday, afterToday);
    }

    // What was left out is said under the chart, in both languages, one line for each kind.
    void leftOutNote_data() {
        // A count of zero adds no line, not even an empty one, and two zeros give an empty note.
        // With both kinds present the unreadable amounts come first. The rows pair one and several
        // because the wording changes with the number in both languages.
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("unreadable");
        QTest::addColumn<int>("afterToday");
        QTest::addColumn<QString>("note");
        QTest::newRow("nothing") << "en" << 0 << 0 << QString();
        QTest::newRow("one after today")
            << "en" << 0 << 1 << QStringLiteral("1 sale dated after today left out");
        QTest::newRow("both, several")
            << "en" << 2 << 3
            << QStringLiteral(
                   "2 sales without a readable amount left out\n3 sales dated after today left out");
        QTest::newRow("Hindi, one") << "hi" << 1 << 1
                                    << QStringLiteral("पढ़ी न जा सकने वाली राशि की 1 बिक्री छोड़ दी गई\n"
                                                      "आज के बाद की तारीख़ वाली 1 बिक्री छोड़ दी गई");
        QTest::newRow("Hindi, several")
            << "hi" << 0 << 4 << QStringLiteral("आज के बाद की तारीख़ वाली 4 बिक्रियाँ छोड़ दी गईं");
    }
    void leftOutNote() {
        QFETCH(QString, language);
        QFETCH(int, unreadable);
        QFETCH(int, afterToday);
        QFETCH(QString, note);
        QTranslator hindi;
        if (language == QLatin1String("hi")) {
            QVERIFY(hindi.load(QStringLiteral(":/i18n/party_hi.qm")));
            QCoreApplication::installTranslator(&hindi);
        }
        // The buckets stay empty: the note is expected to depend on the two counters alone.
        salesseries::Series series;
        series.unreadable = unreadable;
        series.afterToday = afterToday;
        const QString shown = salesseries::leftOutNote(series);
        // Taken out before the comparison, since a failing QCOMPARE leaves the function at once.
        // For the English rows nothing was installed and the call has no effect.
        QCoreApplication::removeTranslator(&hindi);
        QCOMPARE(shown, note);
    }

    // The gridlines' step: a round number, about four of them up to the highest bar, whole rupees.
    void chartScale_data() {
        // The expected steps fit a quarter of the highest value rounded up to a round number, with
        // `top` the first multiple of the step that reaches the highest. For 7, a quarter is 1.75,
        // the step 2 and the top 8. For 123456, a quarter is 30864, the step 50000 and the top
        // 150000.
        QTest::addColumn<double>("highest");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("top");
        // With nothing to draw the step is still 1, so dividing by it or counting up in it stays
        // possible, while a top of 0 marks the empty scale. NaN is brought to the same result.
        QTest::newRow("nothing sold") << 0.0 << 1.0 << 0.0;
        QTest::newRow("not a number") << std::nan("") << 1.0 << 0.0;
        // A quarter of 1 would be 0.25, but the step does not go below one whole rupee, leaving a
        // single interval.
        QTest::newRow("one rupee") << 1.0 << 1.0 << 1.0;
        QTest::newRow("seven") << 7.0 << 2.0 << 8.0;
        QTest::newRow("a hundred, in quarters") << 100.0 << 25.0 << 100.0;
        QTest::newRow("2500") << 2500.0 << 1000.0 << 3000.0;
        QTest::newRow("2560.50") << 2560.5 << 1000.0 << 3000.0;
        QTest::newRow("4000, exactly four") << 4000.0 << 1000.0 << 4000.0;
        QTest::newRow("lakhs") << 123456.0 << 50000.0 << 150000.0;
    }
    void chartScale() {
        QFETCH(double, highest);
        QFETCH(double, step);
        QFETCH(double, top);
        const BarChart::Scale scale = BarChart::scaleFor(highest);
        QCOMPARE(scale.step, step);
        QCOMPARE(scale.top, top);
    }

    // The chart under the figures: per day or per month, against a scale in rupees, as a table, by
    // keyboard, and bar by bar on the accessibility bus; left out, silently, when the sales cannot
    // be read. A sale later today is today's; one dated tomorrow is left out, and said so.
    void salesChart() {
        ScriptedServer server;
        server.answer(reportPath, R"({"success":true,"data":{"overall_sales":10}})");
        // Today is 2500 + 60 = 2560. The 40 is dated tomorrow, "1,250" is unreadable because of
        // its comma, and the 14th keeps 100.5.
        server.answer(salesPath,
                      R"({"success":true,"data":[{"amount":2500,"created_at":"2026-12-15 09:00:00"},)"
                      R"({"amount":60,"created_at":"2026-12-15 23:00:00"},)"
                      R"({"amount":40,"created_at":"2026-12-16 00:00:00"},)"
                      R"({"amount":"1,250","created_at":"2026-12-14 09:00:00"},)"
                      R"({"amount":"100.5","created_at":"2026-12-14 10:00:00"}]})");
        server.answer(salesPath, html); // the reload below
        AppFixture app(server.baseUrl(), {600, 900});
        // Set before the page is opened, so that the chart's window ends on 15 December whatever
        // day the test runs.
        app.context().setClock(std::make_unique<MovedClock>(reportNow));
        auto* page = app.open<Report>();
        // The figures and the sales come from separate requests, so the end of the page's loading
        // would not show that the chart is ready.
        QVERIFY(app.waitFor([&] { return page->chartCard()->isVisibleTo(page); }));
        // No limit or offset, in contrast to the balance sheet: the chart adds up the individual
        // sales and needs the whole list.
        QCOMPARE(server.requests(salesPath).value(0).fields(),
                 (QList<std::pair<QString, QString>>{{"franchise_id", "0"}}));
        BarChart* chart = page->chart();
        QCOMPARE(chart->bars().size(), 30);
        // Too wide for a narrow window, the chart shows today, its last bar, and scrolls back from there.
        app.resize(400, 900);
        // Retried, as the layout and the scroll position may settle after the resize has returned.
        QTRY_VERIFY(!chart->visibleRegion().boundingRect().contains(chart->barRect(0)));
        QVERIFY(chart->visibleRegion().boundingRect().contains(chart->barRect(29)));
        QVERIFY(find::shows(page, QStringLiteral("1 sale without a readable amount left out\n"
                                                 "1 sale dated after today left out")));
        // The scale: labelled in rupees beside the chart, level with its lines, which the bars reach.
        BarChartAxis* axis = page->chartAxis();
        QVERIFY(axis->isVisibleTo(page));
        // The highest bar of 2560 gives a step of 1,000 and a top of 3,000, hence four labels
        // counting the zero.
        QCOMPARE(axis->labels(), (QStringList{"₹ 0", "₹ 1,000", "₹ 2,000", "₹ 3,000"}));
        QCOMPARE(axis->accessibleName(), QStringLiteral("Scale: ₹ 0 to ₹ 3,000"));
        const QList<BarChart::Gridline> lines = chart->gridlines();
        QCOMPARE(lines.size(), 4);
        const int barTop = chart->barRect(29).top();
        // Vertical positions grow downwards, so a bar of 2560 ends above the 2,000 line (a smaller
        // y than `lines[2]`) and below the 3,000 line (a larger y than `lines[3]`).
        QVERIFY2(barTop < lines[2].y && barTop > lines[3].y, qPrintable(QString::number(barTop)));
        // Even a day without sales has a rectangle, resting on the zero line, which ties the bars'
        // base to the scale.
        QCOMPARE(chart->barRect(0).bottom(), lines[0].y);

        chart->setFocus();
        // The same interface is used again after the switch to months, so its children must follow
        // the chart's current bars rather than those present when it was asked for.
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(chart);
        QCOMPARE(access->childCount(), 30);
        QCOMPARE(access->child(29)->text(QAccessible::Name),
                 QStringLiteral("Sales on 15 Dec 2026: ₹ 2560.00"));
        // Assistive tools may ask for an index just outside the range. Both ends have to give
        // null, for days here and for months below.
        QCOMPARE(access->child(30), nullptr);
        QCOMPARE(access->child(-1), nullptr);
        // One step left reaches bar 28, so the keyboard starts at today's bar, 29. At bar 0 a
        // further step stays there instead of wrapping round to the end.
        QTest::keyClick(chart, Qt::Key_Left);
        QCOMPARE(chart->currentBar(), 28);
        QCOMPARE(chart->barText(28), QStringLiteral("Sales on 14 Dec 2026: ₹ 100.50"));
        QVERIFY(access->child(28)->state().focused);
        QTest::keyClick(chart, Qt::Key_Home);
        QCOMPARE(chart->currentBar(), 0);
        QTest::keyClick(chart, Qt::Key_Left);
        QCOMPARE(chart->currentBar(), 0);

        find::button(page, QStringLiteral("Per month"))->toggle();
        QCOMPARE(chart->bars().size(), 12);
        // Tomorrow's sale is this month's.
        QCOMPARE(chart->barText(11), QStringLiteral("Sales in December 2026: ₹ 2700.50"));
        QVERIFY(find::shows(page, QStringLiteral("1 sale without a readable amount left out")));
        QCOMPARE(access->childCount(), 12);
        QCOMPARE(access->child(12), nullptr);

        // The table opens on its newest rows, this month in view, and keeps today in view per day.
        auto* asTable = page->findChild<QCheckBox*>();
        asTable->toggle();
        QTableWidget* table = page->chartTable();
        QVERIFY(table->isVisibleTo(page));
        QCOMPARE(table->rowCount(), 12);
        QCOMPARE(table->item(11, 1)->text(), QStringLiteral("₹ 2700.50"));
        // The item's rectangle is given in the viewport's coordinates, so the two can be compared
        // directly. The row has to fit entirely; one cut off at the edge does not count as in
        // view.
        const auto inView = [table](int row) {
            return table->viewport()->rect().contains(table->visualItemRect(table->item(row, 0)));
        };
        QTRY_VERIFY(inView(11));
        QVERIFY(!inView(0));
        // Switched while the table is showing, to check that it is refilled from 12 to 30 rows and
        // scrolled to the end again.
        find::button(page, QStringLiteral("Per day"))->toggle();
        QCOMPARE(table->rowCount(), 30);
        QTRY_VERIFY(inView(29));
        QCOMPARE(table->item(29, 1)->text(), QStringLiteral("₹ 2560.00"));

        // A failed reload of the sales leaves the chart out and the figures as they are.
        page->refresher().trigger();
        // Waits for the chart to disappear, the visible effect of the unreadable second answer.
        // Waiting for the refresh alone would not say whether the sales had been dealt with.
        QVERIFY(app.waitFor([&] { return !page->chartCard()->isVisibleTo(page); }));
        QCOMPARE(valueAfter(page, QStringLiteral("OVERALL REVENUE")), QStringLiteral("₹ 10.00"));
        QVERIFY(!find::shows(page, QStringLiteral("Failed to load data")));
    }

    // In Hindi, a bar and the scale are read in Hindi; dates and figures stay as written.
    void salesChartInHindi() {
        QTranslator hindi;
        QVERIFY(hindi.load(QStringLiteral(":/i18n/party_hi.qm")));
        QCoreApplication::installTranslator(&hindi);
        // Runs on every way out, a failed check included. It is declared after the translator and
        // before the application, so the page is gone before the language changes back, and the
        // translator still exists when it is removed.
        const auto english = qScopeGuard([&] { QCoreApplication::removeTranslator(&hindi); });
        ScriptedServer server;
        server.answer(reportPath, R"({"success":true,"data":{"overall_sales":10}})");
        server.answer(salesPath,
                      R"({"success":true,"data":[{"amount":2500,"created_at":"2026-12-15 09:00:00"}]})");
        AppFixture app(server.baseUrl(), {1280, 900});
        app.context().setClock(std::make_unique<MovedClock>(reportNow));
        auto* page = app.open<Report>();
        QVERIFY(app.waitFor([&] { return page->chartCard()->isVisibleTo(page); }));
        QCOMPARE(page->chart()->barText(29), QStringLiteral("15 Dec 2026 की बिक्री: ₹ 2500.00"));
        QCOMPARE(page->chartAxis()->accessibleName(), QStringLiteral("पैमाना: ₹ 0 से ₹ 3,000"));
        // The button is looked up by its Hindi text, so the lookup itself depends on the
        // translator having been installed before the page was built.
        find::button(page, QStringLiteral("महीनेवार"))->toggle();
        QCOMPARE(page->chart()->barText(11), QStringLiteral("December 2026 में बिक्री: ₹ 2500.00"));
    }

    // Closed with their requests in flight, the screens drop the late answers.
    void lateAnswersAreDropped() {
        ScriptedServer server;
        // One body serves both screens: the balance sheet reads `summary` and the report reads
        // `data`. All four answers are held back, so the requests are still open when their page
        // is left.
        for (const QString& path : {summaryPath, walletPath, salesPath, reportPath})
            server.answer(path,
                          {R"({"success":true,"summary":{},"data":{}})", "application/json", 200, true});
        AppFixture app(server.baseUrl());
        app.open<BalanceSheet>();
        QVERIFY(app.waitFor([&] { return server.count(salesPath) == 1; }));
        // Opening the report leaves the balance sheet while its answers are outstanding; the
        // report in turn is left by the fixture's own call below.
        app.open<Report>();
        QVERIFY(app.waitFor([&] { return server.count(reportPath) == 1; }));
        QVERIFY(app.leaveWithAnswerInFlight(server, reportPath));
        // The report also asks for the sales of its chart.
        QCOMPARE(server.count(summaryPath) + server.count(walletPath) + server.count(salesPath) +
                     server.count(reportPath),
                 5);
    }

    // The demo party's screens agree: the report's overall revenue is the balance sheet's sales, the
    // balance sheet's wallet figures are the points wallet's totals, its members the customer wallet.
    void demoPartyFiguresAgree() {
        // Declared before the application so that it is destroyed after it, keeping the server up
        // for as long as a screen could still use it.
        BackendProcess backend;
        AppFixture app(backend.baseUrl(), {1280, 900});
        QVERIFY(app.logInAsDemoParty());

        auto* wallet = app.open<AdminAmount>();
        QVERIFY(app.waitFor([&] { return !wallet->state().loading(); }));
        // Copied by value, like the customer count, the points and the overall revenue further on:
        // the comparisons come after other screens have been opened and should not rely on this
        // page still holding its state.
        const WalletTotals totals = wallet->state().totals();
        // The demo party's available points have to stay strictly between these bounds; the
        // warning expected next belongs to such a balance, so a change in the demo data can break
        // this check.
        QVERIFY(totals.available() > 20000 && totals.available() < 25000);
        QVERIFY2(find::shows(wallet, QStringLiteral("⚠️ Approaching General Category Limit")),
                 qPrintable(find::visibleTexts(wallet).join(QLatin1Char('|'))));

        auto* users = app.open<Our_Users>();
        QVERIFY(app.waitFor([&] { return !users->state().loading(); }));
        const int customers = int(users->state().shown().size());
        // With no customers the comparisons below could hold as 0 = 0 and prove nothing. The check
        // for sales above zero further down serves the same end.
        QVERIFY(customers > 0);
        // The points the party gave are the points its customers received.
        double pointsReceived = 0;
        for (const Json& user : *users->state().users())
            pointsReceived += json::number(json::at(user, "receive_amount"));

        auto* report = app.open<Report>();
        QVERIFY(app.waitFor([&] { return !report->state().loading(); }));
        const QString overall = valueAfter(report, QStringLiteral("OVERALL REVENUE"));

        auto* sheet = app.open<BalanceSheet>();
        QVERIFY(app.waitFor([&] { return !sheet->state().loading(); }));
        const BalanceFigures& figures = sheet->state().figures();
        QVERIFY(figures.totalSales > 0);
        // Compared as displayed text, so the two screens must agree in their formatting as well as
        // in the amount.
        QCOMPARE(valueAfter(sheet, QStringLiteral("TOTAL PARTY SALES")), overall);
        QCOMPARE(figures.walletReceived, totals.receive);
        QCOMPARE(figures.walletGiven, pointsReceived);
        // The cast is needed because QCOMPARE wants the same type on both sides.
        QCOMPARE(figures.totalMembers, qint64(customers));
        QCOMPARE(figures.totalPurchase, figures.totalSales);
    }
};

// Supplies main() with the application object that widgets need. The moc include after it is
// required because a class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(ReportsTests)
#include "reports_tests.moc"
