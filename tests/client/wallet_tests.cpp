// The points wallet ("Kivora Points"): limit warnings and reports, fetch outcomes, lenient amounts,
// and the statement PDF read back with poppler-utils.
#include "app_fixture.h"
#include "core/points_statement.h"
#include "platform/print_service.h"
#include "print/pdf_print_dialog.h"
#include "print/statement_pdf.h"
#include "screens/wallet/admin_amount.h"
#include "scripted_server.h"
#include "widgets/pull_refresh.h"

#include <QAccessible>
#include <QBuffer>
#include <QPainter>
#include <QPdfView>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

namespace {

// The wallet list and the two limit reports. In these tests the general report goes out from a
// balance of 25,000 and the premium one from 50,000, and requests are counted by path.
const QString walletPath = QStringLiteral("/API/for_franchise_adminamount.php");
const QString generalPath = QStringLiteral("/API/limit_over_general.php");
const QString premiumPath = QStringLiteral("/API/limit_over.php");

QByteArray walletAnswer(const Json& records) {
    Json answer = {{"success", true}, {"data", records}};
    return QByteArray::fromStdString(answer.dump());
}

// One credit of `balance` (or a debit when negative): the available balance the screen works out.
QByteArray balanceOf(double balance) {
    // Neither amount is ever negative: -1500 becomes 0 received and 1500 withdrawn, which the
    // screen works out as -1500 available.
    Json record = {{"company_amount", balance >= 0 ? balance : 0.0},
                   {"withdraw_amount", balance >= 0 ? 0.0 : -balance},
                   {"created_at", "2024-05-01 14:30:00"}};
    return walletAnswer(Json::array({record}));
}

// Runs a poppler tool on PDF bytes and returns its output.
QString poppler(const QString& tool, const QByteArray& pdf, const QStringList& options = {}) {
    // The tools are given a file name, so the bytes go through a temporary file. It is deleted
    // when this function returns, by which time the tool has finished or the wait has run out.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/statement-XXXXXX.pdf"));
    if (!file.open())
        return {};
    file.write(pdf);
    // Another process opens the file by name, so the bytes must have left this process's buffer
    // first.
    file.flush();
    QProcess process;
    QStringList arguments = options;
    arguments << file.fileName();
    // Without the dash pdftotext writes a .txt file beside the PDF; pdfinfo and pdffonts print to
    // standard output anyway.
    if (tool == QStringLiteral("pdftotext"))
        arguments << QStringLiteral("-");
    process.start(tool, arguments);
    process.waitForFinished(60000);
    // No error is raised when a tool is absent or rejects the PDF: the output is then short or
    // empty, and the callers' own checks on it fail.
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Gives -1 when pdfinfo prints no page count, so unreadable bytes never pass for a document of
// zero pages.
int pageCount(const QByteArray& pdf) {
    const auto match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(poppler(QStringLiteral("pdfinfo"), pdf));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Pages count from 1 and `last` is included. The -layout option keeps the cells of a table row
// together on one line, which the row checks depend on.
QString pageText(const QByteArray& pdf, int first, int last) {
    return poppler(QStringLiteral("pdftotext"), pdf,
                   {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(first),
                    QStringLiteral("-l"), QString::number(last)});
}

// The page text with runs of blanks folded, so a row reads "3 12.5x 0 2024-05-01".
QString folded(const QString& text) {
    return text.simplified();
}

// Takes the display text from the model, so the result does not depend on column widths or on
// scrolling.
QString cell(QTableView& table, int row, int column) {
    return table.model()->index(row, column).data().toString();
}

// A scripted server with an app on it whose session belongs to user 41. Tests script the answers,
// call open() for the page, and get the PDF behind its button from statement().
struct WalletScreen {
    // An empty `answer` leaves the wallet path unscripted, for tests that queue several answers
    // themselves before open(). The limit paths are scripted in either case, so a report that does
    // go out gets a reply.
    explicit WalletScreen(const QByteArray& answer, int width = 1280) {
        if (!answer.isEmpty())
            server.answer(walletPath, answer);
        server.answer(generalPath, R"({"success":true,"status":"closed"})");
        server.answer(premiumPath, R"({"success":true,"status":"closed"})");
        app = std::make_unique<AppFixture>(server.baseUrl(), QSize(width, 800));
        app->context().session().write(QStringLiteral("user_id"), QStringLiteral("41"));
        // Documents are kept in memory and no print dialog opens; statement() depends on this.
        app->context().printService().setKeepDocuments(true);
    }
    // Null when loading does not end in time, so callers check the pointer before using it.
    // Calling it again opens a fresh page on the same app and server.
    AdminAmount* open() {
        auto* page = app->open<AdminAmount>();
        const bool loaded = app->waitFor([&] { return !page->state().loading(); });
        return loaded ? page : nullptr;
    }
    QByteArray statement(AdminAmount* page) {
        // Documents of earlier clicks stay in the list, so the new one is recognised by the list
        // growing. If it does not grow in time, the result is empty.
        const auto before = app->context().printService().keptDocuments().size();
        QTest::mouseClick(find::button(page, QStringLiteral("Download PDF")), Qt::LeftButton);
        if (!app->waitFor([&] { return app->context().printService().keptDocuments().size() > before; }))
            return {};
        return app->context().printService().keptDocuments().last().pdf;
    }
    // Declared before `app` and therefore destroyed after it: the app never outlives the server it
    // talks to.
    ScriptedServer server;
    std::unique_ptr<AppFixture> app;
};

} // namespace

// Tests that need the screen build their own server and app, so request counts start from zero in
// each of them.
class WalletTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows stand on both sides of the limits 20,000, 25,000, 45,000 and 50,000; a balance
    // exactly on a limit already belongs to the higher level. The two numbers are the reports
    // expected: 45,000 changes the warning but still sends only the general one, and 50,000 sends
    // both.
    void warningsAndLimitReports_data() {
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<int>("general");
        QTest::addColumn<int>("premium");
        const QString approachingGeneral = QStringLiteral("⚠️ Approaching General Category Limit");
        const QString generalReached = QStringLiteral("🚨 General Category Limit Reached");
        const QString approachingPremium = QStringLiteral("⚠️ Approaching Premium Category Limit");
        const QString critical = QStringLiteral("🚨 CRITICAL: Account Limit Exceeded");
        QTest::newRow("19,999.99") << 19999.99 << QString() << 0 << 0;
        QTest::newRow("20,000") << 20000.0 << approachingGeneral << 0 << 0;
        QTest::newRow("24,999.99") << 24999.99 << approachingGeneral << 0 << 0;
        QTest::newRow("25,000") << 25000.0 << generalReached << 1 << 0;
        QTest::newRow("44,999.99") << 44999.99 << generalReached << 1 << 0;
        QTest::newRow("45,000") << 45000.0 << approachingPremium << 1 << 0;
        QTest::newRow("49,999.99") << 49999.99 << approachingPremium << 1 << 0;
        QTest::newRow("50,000") << 50000.0 << critical << 1 << 1;
        QTest::newRow("negative") << -1500.0 << QString() << 0 << 0;
    }
    void warningsAndLimitReports() {
        QFETCH(double, balance);
        QFETCH(QString, warning);
        QFETCH(int, general);
        QFETCH(int, premium);
        WalletScreen screen(balanceOf(balance));
        AdminAmount* page = screen.open();
        QVERIFY(page);
        const QStringList titles = {QStringLiteral("⚠️ Approaching General Category Limit"),
                                    QStringLiteral("🚨 General Category Limit Reached"),
                                    QStringLiteral("⚠️ Approaching Premium Category Limit"),
                                    QStringLiteral("🚨 CRITICAL: Account Limit Exceeded")};
        // Checks all four titles, so the expected one must show and the other three must not. An
        // empty `warning` equals none of them, which demands that no title shows.
        for (const QString& title : titles)
            QCOMPARE(find::shows(page, title), title == warning);
        QVERIFY(find::label(page, QString::number(balance, 'f', 2)));

        QVERIFY(screen.app->waitFor([&] {
            return screen.server.count(generalPath) == general && screen.server.count(premiumPath) == premium;
        }));
        // A counted request has only reached the server; the log line shows that its answer came
        // back to the app as well.
        if (general)
            QVERIFY(screen.app->waitFor(
                [&] { return screen.app->logged(QStringLiteral("General Limit 25 API Response: {")); }));
        if (premium)
            QVERIFY(screen.app->waitFor(
                [&] { return screen.app->logged(QStringLiteral("Limit 50 API Response: {")); }));
        // The id written to the session must arrive as a string and as the only field, in the list
        // request and in both reports.
        for (const QString& path : {walletPath, generalPath, premiumPath})
            for (const auto& request : screen.server.requests(path))
                QCOMPARE(QString::fromUtf8(request.body), QStringLiteral(R"({"franchise_id":"41"})"));
    }

    // The reported flags belong to one opening: a refresh reports nothing more, a new opening again.
    void limitReportedOncePerOpening() {
        // 30,000 lies between the two limits: one general report is due and no premium one.
        WalletScreen screen(balanceOf(30000));
        AdminAmount* page = screen.open();
        QVERIFY(page);
        QVERIFY(screen.app->waitFor([&] { return screen.server.count(generalPath) == 1; }));
        page->refresher().trigger();
        // Both conditions are needed: the second request shows that the refresh fetched again, and
        // the end of refreshing that its answer was dealt with.
        QVERIFY(screen.app->waitFor(
            [&] { return screen.server.count(walletPath) == 2 && !page->refresher().refreshing(); }));
        QVERIFY(!page->state().loading());
        QVERIFY(find::shows(page, QStringLiteral("🚨 General Category Limit Reached")));
        // A second page has flags of its own, so the same balance is reported again and the count
        // goes to 2.
        QVERIFY(screen.open());
        QVERIFY(screen.app->waitFor([&] { return screen.server.count(generalPath) == 2; }));
        QCOMPARE(screen.server.count(premiumPath), 0);
    }

    // A refresh redraws the warning and the totals where they stand: the new level and figures show,
    // nothing of the previous answer stays behind.
    void refreshReplacesWarningAndTotals() {
        // Started without an answer so that the three balances below are served in turn: 20,000 to
        // the opening, 30,000 to the first refresh and 1,000 to the second.
        WalletScreen screen({});
        for (const double balance : {20000.0, 30000.0, 1000.0})
            screen.server.answer(walletPath, balanceOf(balance));
        AdminAmount* page = screen.open();
        QVERIFY(page);
        const QString approaching = QStringLiteral("⚠️ Approaching General Category Limit");
        const QString reached = QStringLiteral("🚨 General Category Limit Reached");
        // Relies on refreshing() being true as soon as trigger() returns; otherwise the wait would
        // end before the new answer was in.
        const auto refresh = [&] {
            page->refresher().trigger();
            return screen.app->waitFor([&] { return !page->refresher().refreshing(); });
        };
        QVERIFY(find::shows(page, approaching));
        QVERIFY(find::shows(page, QStringLiteral("20000.00")));

        QVERIFY(refresh());
        QVERIFY(find::shows(page, reached));
        QVERIFY(!find::shows(page, approaching));
        QVERIFY(find::shows(page, QStringLiteral("30000.00")));
        QVERIFY(!find::shows(page, QStringLiteral("20000.00")));

        // 1,000 is below the lowest limit, so the warning has to disappear altogether and not just
        // change its text.
        QVERIFY(refresh());
        QVERIFY(!find::shows(page, reached));
        QVERIFY(!find::shows(page, approaching));
        QVERIFY(find::shows(page, QStringLiteral("1000.00")));
        QVERIFY(!find::shows(page, QStringLiteral("30000.00")));
    }

    void fetchOutcomes_data() {
        QTest::addColumn<QList<ScriptedServer::Answer>>("answers");
        QTest::addColumn<int>("rowsAfterFirst");
        QTest::addColumn<int>("rowsAfterRefresh");
        QTest::addColumn<QString>("logged");
        const ScriptedServer::Answer two{
            walletAnswer(Json::array({{{"company_amount", 10}}, {{"company_amount", 5}}}))};
        const ScriptedServer::Answer refused{R"({"success":false,"message":"nope"})"};
        const ScriptedServer::Answer noData{R"({"success":true})"};
        // The body is a good list with one record, so that using it in spite of the status would
        // show as 1 row, where 0 or 2 are expected.
        const ScriptedServer::Answer status500{walletAnswer(Json::array({{{"company_amount", 1}}})),
                                               "application/json", 500};
        const ScriptedServer::Answer html{"<html>oops</html>", "text/html"};
        const ScriptedServer::Answer dataObject{R"({"success":true,"data":{"company_amount":1}})"};
        const QString error = QStringLiteral("Error fetching admin wallet history: ");
        QTest::newRow("refused first") << QList{refused} << 0 << 0 << QString();
        QTest::newRow("status 500 first") << QList{status500} << 0 << 0 << QString();
        QTest::newRow("unreadable first") << QList{html} << 0 << 0 << error;
        // A readable answer that refuses or brings no data empties the list. A failed status, a
        // body that is not JSON and data that is not a list leave the two rows standing, and of
        // these the last two are also logged as errors.
        QTest::newRow("then refused empties") << QList{two, refused} << 2 << 0 << QString();
        QTest::newRow("then no data empties") << QList{two, noData} << 2 << 0 << QString();
        QTest::newRow("then status 500 keeps") << QList{two, status500} << 2 << 2 << QString();
        QTest::newRow("then unreadable keeps") << QList{two, html} << 2 << 2 << error;
        QTest::newRow("then data not a list keeps") << QList{two, dataObject} << 2 << 2 << error;
    }
    void fetchOutcomes() {
        QFETCH(QList<ScriptedServer::Answer>, answers);
        QFETCH(int, rowsAfterFirst);
        QFETCH(int, rowsAfterRefresh);
        QFETCH(QString, logged);
        WalletScreen screen({});
        for (const auto& answer : answers)
            screen.server.answer(walletPath, answer);
        AdminAmount* page = screen.open();
        QVERIFY(page);
        QCOMPARE(page->table().model()->rowCount(), rowsAfterFirst);
        // The empty-state text must show exactly when there are no rows, so it is compared with
        // the row count in both directions, here and after the refresh.
        QCOMPARE(find::shows(page, QStringLiteral("No Transaction History")), rowsAfterFirst == 0);
        page->refresher().trigger();
        QVERIFY(screen.app->waitFor([&] { return !page->refresher().refreshing(); }));
        QCOMPARE(page->table().model()->rowCount(), rowsAfterRefresh);
        QCOMPARE(find::shows(page, QStringLiteral("No Transaction History")), rowsAfterRefresh == 0);
        QCOMPARE(find::shows(page, QStringLiteral("Pull down to refresh")), rowsAfterRefresh == 0);
        // An empty `logged` makes no demand on the log.
        if (!logged.isEmpty())
            QVERIFY(screen.app->logged(logged));
    }

    // Amounts of any shape show as received and count 0 when they are not numbers, on the screen and
    // in the statement alike.
    void amountsOfAnyShape() {
        // Strings count when the whole text is a number: "200" counts as 200, "12.5x" as 0 and not
        // as 12.5. "1e400" is beyond the range of a double and counts 0 too. The last entry is no
        // object at all and still gets its row.
        const Json records = Json::parse(R"([
            {"company_amount": 1500.5, "withdraw_amount": "200", "created_at": "2024-05-01 14:30:00"},
            {"company_amount": "12.5x", "withdraw_amount": null, "created_at": "yesterday"},
            {"withdraw_amount": {"x": 1}, "created_at": null},
            {"company_amount": -100, "withdraw_amount": [1, 2], "created_at": 20240501},
            {"company_amount": "1e400", "withdraw_amount": true},
            "not a record"
        ])");
        WalletScreen screen(walletAnswer(records));
        AdminAmount* page = screen.open();
        QVERIFY(page);
        QTableView& table = page->table();
        QCOMPARE(table.model()->rowCount(), 6);
        const QStringList row0 = {cell(table, 0, 0), cell(table, 0, 1), cell(table, 0, 2), cell(table, 0, 3)};
        // The screen turns the date round and drops the seconds. The extra parentheses keep the
        // macro from splitting its arguments at the commas inside the braces.
        QCOMPARE(row0, (QStringList{"1", "1500.5", "200", "01-05-2024 14:30"}));
        QCOMPARE(cell(table, 1, 1), QStringLiteral("12.5x"));
        QCOMPARE(cell(table, 1, 2), QStringLiteral("0"));
        QCOMPARE(cell(table, 1, 3), QStringLiteral("yesterday"));
        // An absent amount reads "0" just as a null one does; an object is shown as compact JSON,
        // and a null date as a dash.
        QCOMPARE(cell(table, 2, 1), QStringLiteral("0"));
        QCOMPARE(cell(table, 2, 2), QStringLiteral(R"({"x":1})"));
        QCOMPARE(cell(table, 2, 3), QStringLiteral("-"));
        QCOMPARE(cell(table, 5, 1), QStringLiteral("0"));
        // 1500.5 - 100 received, 200 withdrawn; the rest counts 0.
        QVERIFY(find::label(page, QStringLiteral("1400.50")));
        QVERIFY(find::label(page, QStringLiteral("200.00")));
        QVERIFY(find::label(page, QStringLiteral("1200.50")));

        // The statement goes by the same rules as the table: the amount stays "12.5x", null
        // becomes 0, the list prints as [1,2], and the numeric date keeps its digits.
        const QString text = folded(pageText(screen.statement(page), 1, 1));
        QVERIFY2(text.contains(QStringLiteral("2 12.5x 0 yesterday")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("4 -100 [1,2] 20240501")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("TOTAL 1400.50 200.00 Available: 1200.50")), qPrintable(text));
    }

    void statementOfTheList() {
        const Json records = Json::parse(R"([
            {"company_amount": 1000, "withdraw_amount": 0, "created_at": "2024-05-01 14:30:00"},
            {"company_amount": "250.75", "withdraw_amount": 300, "created_at": "2024-05-02T09:05:00"}
        ])");
        WalletScreen screen(walletAnswer(records));
        AdminAmount* page = screen.open();
        QVERIFY(page);
        const QByteArray pdf = screen.statement(page);
        QCOMPARE(screen.app->context().printService().keptDocuments().last().jobName,
                 QStringLiteral("Document"));
        QVERIFY(screen.app->snacks.isEmpty());

        const QString info = poppler(QStringLiteral("pdfinfo"), pdf);
        // A4 in points, 72 to the inch, as pdfinfo prints it.
        QVERIFY2(info.contains(QStringLiteral("595.28 x 841.89 pts (A4)")), qPrintable(info));
        const QString fonts = poppler(QStringLiteral("pdffonts"), pdf);
        // The final "no" is pdffonts' column for embedding: the statement refers to the standard
        // Helvetica fonts and does not carry them. The leading line break ties the match to the
        // start of a line, and the blank after the name keeps Helvetica-Bold from answering for
        // Helvetica.
        QVERIFY2(QRegularExpression(QStringLiteral("\\nHelvetica\\s+Type 1\\s+WinAnsi\\s+no"))
                     .match(fonts)
                     .hasMatch(),
                 qPrintable(fonts));
        QVERIFY2(QRegularExpression(QStringLiteral("\\nHelvetica-Bold\\s+Type 1\\s+WinAnsi\\s+no"))
                     .match(fonts)
                     .hasMatch(),
                 qPrintable(fonts));

        const QStringList lines = pageText(pdf, 1, 1).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList rows;
        for (const QString& line : lines)
            rows << line.simplified();
        // value() gives an empty string past the end, so a statement with too few lines fails the
        // comparison and does not crash the test.
        QCOMPARE(rows.value(0), QStringLiteral("Kivora History"));
        QCOMPARE(rows.value(1), QStringLiteral("Sr. Receive Amount Withdraw Amount Date"));
        // "created_at" goes into the statement exactly as received.
        QCOMPARE(rows.value(2), QStringLiteral("1 1000 0 2024-05-01 14:30:00"));
        QCOMPARE(rows.value(3), QStringLiteral("2 250.75 300 2024-05-02T09:05:00"));
        // 1000 and the string "250.75" add up to 1250.75; less 300 withdrawn, 950.75 is available.
        QCOMPARE(rows.value(4), QStringLiteral("TOTAL 1250.75 300.00 Available: 950.75"));
    }

    void statementShapes_data() {
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty list") << 0 << QString() << QString();
        QTest::newRow("several hundred rows")
            << 450 << QStringLiteral("2024-05-01 14:30:00") << QStringLiteral("2024-05-01 14:30:00");
        // WinAnsi has é, € and the curly quotes, so they stay; ₹, ✓ and the emoji become one
        // question mark each. The emoji takes two UTF-16 units and must still give a single mark.
        QTest::newRow("text beyond the font")
            << 1 << QStringLiteral("café ₹5 ✓ 😀 € “x”") << QStringLiteral("café ?5 ? ? € “x”");
        // A tab or line break inside a cell is replaced, so the row stays on one line.
        QTest::newRow("control characters") << 1 << QStringLiteral("a\tb\nc") << QStringLiteral("a?b?c");
    }
    void statementShapes() {
        QFETCH(int, records);
        QFETCH(QString, date);
        QFETCH(QString, shown);
        Json list = Json::array();
        for (int i = 0; i < records; ++i)
            list.push_back(
                {{"company_amount", 100}, {"withdraw_amount", 40}, {"created_at", date.toStdString()}});
        QString error;
        const QByteArray pdf = statement::kivoraHistoryPdf(list, &error);
        QVERIFY2(!pdf.isEmpty(), qPrintable(error));
        const int pages = pageCount(pdf);
        // 100 merely divides the cases above: 0 or 1 record must fit on one page, and 450 must
        // not.
        QCOMPARE(pages > 1, records > 100);

        const QString first = folded(pageText(pdf, 1, 1));
        QVERIFY(first.startsWith(QStringLiteral("Kivora History Sr. Receive Amount Withdraw Amount Date")));
        const QString last = folded(pageText(pdf, pages, pages));
        // With 450 records this reads "TOTAL 45000.00 18000.00 Available: 27000.00"; with none,
        // all three are 0.00. endsWith() below also makes sure that nothing is printed after the
        // total.
        const QString total = QStringLiteral("TOTAL %1 %2 Available: %3")
                                  .arg(double(records * 100), 0, 'f', 2)
                                  .arg(double(records * 40), 0, 'f', 2)
                                  .arg(double(records * 60), 0, 'f', 2);
        QVERIFY2(last.endsWith(total), qPrintable(last));
        if (!shown.isEmpty())
            QVERIFY2(first.contains(QStringLiteral("1 100 40 ") + shown), qPrintable(first));
        if (pages > 1) {
            // Title and column captions belong to the first page only; the pages after it go
            // straight on with rows.
            const QString rest = folded(pageText(pdf, 2, pages));
            QVERIFY(!rest.contains(QStringLiteral("Receive Amount")));
            QVERIFY(!rest.contains(QStringLiteral("Kivora History")));
            // Every row once, in order, across the pages.
            const QString all = folded(pageText(pdf, 1, pages));
            qsizetype at = 0;
            for (int row = 1; row <= records; ++row) {
                // Each search starts where the previous row was found, so a row out of order is
                // not found. The blanks round the pattern keep row 1 from matching inside row 11.
                // A row that is not there gives -1 and fails at once, before -1 could become a
                // starting point.
                at = all.indexOf(QStringLiteral(" %1 100 40 ").arg(row), at);
                QVERIFY2(at >= 0, qPrintable(QStringLiteral("row %1 missing").arg(row)));
            }
        }
    }

    // A cell too long for a page is cut with a visible "...", and the document still ends with its total.
    void hugeCellsStayOnTheirPage() {
        Json list = Json::array();
        list.push_back(
            {{"company_amount", std::string(60000, '9')}, {"created_at", std::string(20000, 'x')}});
        // Withdrawing -1e300 adds to the balance, so 2e300 is available, still within a double's
        // range but about 300 digits long when written out.
        list.push_back({{"company_amount", 1e300}, {"withdraw_amount", -1e300}});
        QString error;
        const QByteArray pdf = statement::kivoraHistoryPdf(list, &error);
        QVERIFY2(!pdf.isEmpty(), qPrintable(error));
        const int pages = pageCount(pdf);
        const QString all = pageText(pdf, 1, pages);
        QVERIFY(all.contains(QStringLiteral("...")));
        QVERIFY(folded(pageText(pdf, pages, pages)).contains(QStringLiteral("TOTAL")));
    }

    // Without the test hook the print service shows its preview of exactly the statement's pages,
    // under the job name "Document"; closing it returns to the screen with nothing shown.
    void printDialogPreviewsTheStatement() {
        // Sixty rows are meant to fill more than one page, and `expected > 1` below makes sure
        // they do; with one page the page counts would prove little.
        Json list = Json::array();
        for (int i = 0; i < 60; ++i)
            list.push_back(
                {{"company_amount", 10}, {"withdraw_amount", 0}, {"created_at", "2024-05-01 14:30:00"}});
        WalletScreen screen(walletAnswer(list));
        // Undoes what the WalletScreen constructor set, and has to come before the click.
        screen.app->context().printService().setKeepDocuments(false);
        AdminAmount* page = screen.open();
        QVERIFY(page);
        // Turns null by itself when the dialog is deleted, which the wait after reject() looks
        // for. A dialog of another type leaves it null as well, and the first wait then fails.
        QPointer<PdfPrintDialog> dialog;
        connect(&screen.app->context().printService(), &PrintService::presented, this,
                [&](QDialog* shown) { dialog = qobject_cast<PdfPrintDialog*>(shown); });
        QTest::mouseClick(find::button(page, QStringLiteral("Download PDF")), Qt::LeftButton);
        QVERIFY(screen.app->waitFor([&] { return dialog && dialog->isVisible(); }));
        QCOMPARE(dialog->printer().docName(), QStringLiteral("Document"));
        QCOMPARE(dialog->printer().pageLayout().pageSize().id(), QPageSize::A4);
        // Built directly from the same records, so preview and printout are measured against the
        // statement itself.
        const int expected = pageCount(statement::kivoraHistoryPdf(list));
        QVERIFY(expected > 1);
        QCOMPARE(dialog->document().pageCount(), expected);
        QVERIFY(find::button(dialog, QStringLiteral("Save PDF")));
        QVERIFY(find::button(dialog, QStringLiteral("Print…")));
        // A reader finds the view and its viewport focused together: neither may be nameless.
        auto* view = dialog->findChild<QPdfView*>();
        QVERIFY(view);
        for (QWidget* part : {static_cast<QWidget*>(view), view->viewport()})
            QCOMPARE(QAccessible::queryAccessibleInterface(part)->text(QAccessible::Name),
                     QStringLiteral("Preview"));

        // Printing goes page by page to the chosen printer; here a PDF file stands in for paper.
        QTemporaryDir folder;
        const QString printed = folder.filePath(QStringLiteral("printed.pdf"));
        dialog->printer().setOutputFormat(QPrinter::PdfFormat);
        dialog->printer().setOutputFileName(printed);
        // Connected before printAll(), so a signal sent during the call is not lost. The file is
        // opened only after the signal, when printing has ended.
        QSignalSpy done(dialog.data(), &PdfPrintDialog::printed);
        dialog->printAll();
        QVERIFY(done.wait(20000));
        QFile paper(printed);
        QVERIFY(paper.open(QIODevice::ReadOnly));
        QCOMPARE(pageCount(paper.readAll()), expected);
        dialog->reject();
        QVERIFY(screen.app->waitFor([&] { return dialog.isNull(); }));
        QVERIFY(screen.app->snacks.isEmpty());
    }

    // A page printed on other paper keeps its proportions, scaled to fit and centred. The page is
    // all ink, so the printed ink shows exactly where the page went.
    void printingFitsThePageToThePaper_data() {
        // Only the first row matches the page's own size. Letter is wider and shorter than A4, and
        // the landscape rows leave broad margins at the sides.
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("orientation");
        QTest::newRow("A4") << int(QPageSize::A4) << int(QPageLayout::Portrait);
        QTest::newRow("Letter") << int(QPageSize::Letter) << int(QPageLayout::Portrait);
        QTest::newRow("A4 landscape") << int(QPageSize::A4) << int(QPageLayout::Landscape);
        QTest::newRow("Letter landscape") << int(QPageSize::Letter) << int(QPageLayout::Landscape);
    }
    void printingFitsThePageToThePaper() {
        QFETCH(int, paper);
        QFETCH(int, orientation);
        QBuffer inked;
        inked.open(QIODevice::WriteOnly);
        {
            // Painter and writer live in a block of their own, since the PDF in the buffer is
            // complete only once they are destroyed. Without margins and at 72 dpi, where one unit
            // is one point, the black reaches every edge.
            QPdfWriter writer(&inked);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            writer.setResolution(72);
            QPainter painter(&writer);
            painter.fillRect(QRect(0, 0, writer.width(), writer.height()), Qt::black);
        }
        PdfPrintDialog dialog(QStringLiteral("Document"), inked.data());
        QTemporaryDir folder;
        const QString printed = folder.filePath(QStringLiteral("printed.pdf"));
        dialog.printer().setOutputFormat(QPrinter::PdfFormat);
        dialog.printer().setOutputFileName(printed);
        dialog.printer().setPageSize(QPageSize(QPageSize::PageSizeId(paper)));
        dialog.printer().setPageOrientation(QPageLayout::Orientation(orientation));
        QSignalSpy done(&dialog, &PdfPrintDialog::printed);
        dialog.printAll();
        // wait() sees only signals sent after it starts, so one that came during printAll() has to
        // be looked for first.
        QVERIFY(!done.isEmpty() || done.wait(20000)); // one page prints at once

        // At 36 dpi one pixel is two points.
        QProcess render;
        // Given no output name, pdftoppm writes the picture to standard output, and -gray makes
        // that a PGM image.
        render.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("36"), QStringLiteral("-gray"),
                      QStringLiteral("-singlefile"), printed});
        QVERIFY(render.waitForFinished(60000));
        const QImage page = QImage::fromData(render.readAllStandardOutput(), "PGM");
        QVERIFY(!page.isNull());
        // The paper's size in points, with its sides swapped for landscape. At half a pixel per
        // point, Letter should come out at 306 by 396 pixels, give or take one for rounding.
        QSizeF sheet = QPageSize(QPageSize::PageSizeId(paper)).size(QPageSize::Point);
        if (orientation == QPageLayout::Landscape)
            sheet.transpose();
        QVERIFY(qAbs(page.width() - sheet.width() / 2) <= 1 && qAbs(page.height() - sheet.height() / 2) <= 1);
        // Starts empty and grows to the smallest rectangle round all pixels darker than mid-grey;
        // fainter pixels at a blurred edge do not count.
        QRect ink;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 128)
                    ink |= QRect(x, y, 1, 1);
        // On Letter, A4's 595 by 842 points shrink to about 560 by 792, or 280 by 396 pixels.
        // Centred on 306 by 396, that leaves some 13 pixels free on the left and right and none
        // above or below.
        const QSizeF fitted =
            QPageSize(QPageSize::A4).size(QPageSize::Point).scaled(sheet, Qt::KeepAspectRatio) / 2;
        const QRectF expected(
            QPointF((page.width() - fitted.width()) / 2, (page.height() - fitted.height()) / 2), fitted);
        const auto near = [](double a, double b) { return qAbs(a - b) <= 1.5; };
        // QRect's right() and bottom() name the last pixel inside, QRectF's the edge itself, hence
        // the added 1. The tolerance of 1.5 pixels equals 3 points on paper.
        QVERIFY2(near(ink.left(), expected.left()) && near(ink.top(), expected.top()) &&
                     near(ink.right() + 1, expected.right()) && near(ink.bottom() + 1, expected.bottom()),
                 qPrintable(QStringLiteral("ink %1,%2 %3x%4 on %5x%6")
                                .arg(ink.x())
                                .arg(ink.y())
                                .arg(ink.width())
                                .arg(ink.height())
                                .arg(page.width())
                                .arg(page.height())));
    }

    void layoutFollowsTheWidth() {
        // The layout changes between 801 and 800 pixels, so the test stands on both sides of that
        // step.
        WalletScreen screen(balanceOf(100), 801);
        AdminAmount* page = screen.open();
        QVERIFY(page);
        QVERIFY(find::label(page, QStringLiteral("Kivora Points")));
        QVERIFY(!find::button(page, QStringLiteral("Back")));
        // Resized while open: the same page must gain its Back button and keep its PDF button and
        // its heading.
        screen.app->resize(800);
        QVERIFY(find::button(page, QStringLiteral("Back")));
        QVERIFY(find::button(page, QStringLiteral("Download PDF")));
        QVERIFY(find::label(page, QStringLiteral("Transaction History")));
    }

    // Closed with its fetch in flight, the screen drops the late answer: no limit report goes out.
    void aLateAnswerIsDropped() {
        ScriptedServer server;
        // 30,000 would call for a general report if the answer were used, so a count of 0 at the
        // end shows that it was dropped.
        server.answer(walletPath, {balanceOf(30000), "application/json", 200, true});
        AppFixture app(server.baseUrl());
        app.open<AdminAmount>();
        // The request must have reached the server before the page is left, or there would be no
        // answer in flight.
        QVERIFY(app.waitFor([&] { return server.count(walletPath) == 1; }));
        QVERIFY(app.leaveWithAnswerInFlight(server, walletPath));
        QCOMPARE(server.count(generalPath), 0);
    }
};

QTEST_MAIN(WalletTests)
#include "wallet_tests.moc"
