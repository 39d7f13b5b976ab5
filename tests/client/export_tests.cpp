#include "app_fixture.h"
#include "backend_process.h"
#include "core/csv.h"
#include "platform/pickers.h"
#include "screens/sales/our_purchases.h"
#include "scripted_server.h"
#include "shell/destinations.h"
#include "shell/scaffold.h"
#include "shell/screens.h"
#include "shell/title_bar.h"
#include "test_doubles.h"
#include "widgets/search_field.h"
#include "widgets/spinner.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <csignal>
#include <sys/resource.h>

using Rows = QList<QStringList>;

namespace {

// The file as a spreadsheet program's importer would read it: Python's csv module, which follows
// RFC 4180, after the byte-order mark.
Rows readBack(const QString& path) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                                 "    print(json.dumps(list(csv.reader(f, strict=True))))\n"),
                  path});
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {{QStringLiteral("<unreadable>")}};
    }
    Rows rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}

csv::Table tableOf(const Rows& rows) {
    csv::Table table;
    table.headers = rows.value(0);
    table.rowCount = rows.size() - 1;
    table.text = [rows](qsizetype row, int column) { return rows[row + 1][column]; };
    return table;
}

bool writeFile(const csv::Table& table, const QString& path) {
    csv::Writer writer(table, path);
    if (!writer.open())
        return false;
    while (!writer.finished())
        if (!writer.writeRows(3))
            return false;
    return writer.commit();
}

const QString historyPath = QStringLiteral("/API/franchise_history.php");

// Not a raw string: moc reads a quote inside one as the start of a character literal.
const QByteArray sales =
    "{\"success\":true,\"data\":[\n"
    "  {\"id\":1,\"billno\":\"B-1\",\"user_name\":\"Zoë "
    "Ñúñez\",\"user_mobile\":\"9811000001\",\"amount\":2500,\"created_at\":\"2026-12-14 09:05:00\"},\n"
    "  {\"id\":2,\"billno\":\"B-2\",\"user_name\":\"=cmd|' /C "
    "calc'!A0\",\"user_mobile\":\"+919822000004\",\"amount\":\"1250.50\",\"created_at\":\"2026-12-15T14:30:"
    "00\"},\n"
    "  {\"id\":3,\"billno\":\"C-3\",\"user_name\":\"Shah, "
    "\\\"Ravi\\\"\\nJr\",\"user_mobile\":\"-5\",\"amount\":-20,\"created_at\":\"yesterday\"}],\n"
    "  \"summary\":{\"total_sales\":\"3730.5\"}}";

// Ten in the morning of 15 December 2026, local time.
const QDateTime exportNow(QDate(2026, 12, 15), QTime(10, 0));

// Runs a page's export the way `how` says and waits for the file it saves.
bool exportPage(AppFixture& app, QWidget* page, const QString& how, const QString& path) {
    app.context().pickers().setNextSaveFile(path);
    const qsizetype before = app.snacks.size();
    if (how == QLatin1String("Ctrl+E")) {
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : page;
        QTest::keyClick(focus, Qt::Key_E, Qt::ControlModifier);
    } else {
        auto* scaffold = page->findChild<Scaffold*>();
        if (how == QLatin1String("menu")) {
            // The compact title bar's overflow menu, as a keyboard user opens and walks it.
            QToolButton* more = scaffold->titleBar()->overflowButton();
            if (!more || !more->isVisible())
                return false;
            QMenu* menu = scaffold->titleBar()->overflowMenu();
            QTimer::singleShot(0, menu, [menu] {
                QTest::keyClick(menu, Qt::Key_Down);
                QTest::keyClick(menu, Qt::Key_Return);
            });
            more->click();
        } else {
            QAbstractButton* button = find::button(page, QStringLiteral("Export CSV"));
            if (!button || !button->isVisible())
                return false;
            button->click();
        }
    }
    return app.waitFor([&] { return app.snacks.size() > before; }) && QFile::exists(path);
}

} // namespace

class ExportTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // What one cell becomes in the file.
    void cells_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "Aarav"
                               << "Aarav";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("non-ASCII") << "Zoë ₹"
                                   << "Zoë ₹";
        QTest::newRow("integer") << "2500"
                                 << "2500";
        QTest::newRow("negative decimal") << "-20.50"
                                          << "-20.50";
        QTest::newRow("signed") << "+7"
                                << "+7";
        QTest::newRow("formula") << "=SUM(A1:A2)"
                                 << "'=SUM(A1:A2)";
        QTest::newRow("plus text") << "+91 98220"
                                   << "'+91 98220";
        QTest::newRow("minus text") << "-5-3"
                                    << "'-5-3";
        QTest::newRow("lone minus") << "-"
                                    << "'-";
        QTest::newRow("number with a point only") << "5."
                                                  << "5.";
        QTest::newRow("at") << "@cmd"
                            << "'@cmd";
        QTest::newRow("tab") << "\tx"
                             << "'\tx";
        QTest::newRow("carriage return") << "\rx"
                                         << "\"'\rx\"";
        QTest::newRow("comma") << "Shah, Ravi"
                               << "\"Shah, Ravi\"";
        QTest::newRow("quote") << "5\" disc"
                               << "\"5\"\" disc\"";
        QTest::newRow("line break") << "a\nb"
                                    << "\"a\nb\"";
        QTest::newRow("formula with a comma") << "=A1,B1"
                                              << "\"'=A1,B1\"";
        QTest::newRow("equals later") << "a=b"
                                      << "a=b";
    }
    void cells() {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QCOMPARE(csv::cell(text), written);
    }

    // The bytes on disk, read back by a real CSV reader: mark, CRLF, every awkward name intact.
    void fileReadsBack_data() {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<Rows>("expected");
        const QStringList header{"Name", "Amount"};
        QTest::newRow("awkward names") << Rows{header,
                                               {"Zoë Ñúñez 李", "2500"},
                                               {"Shah, \"Ravi\"\r\nJr", "-20.5"},
                                               {"=1+1", "+3"},
                                               {"@SUM(A1)", ""}}
                                       << Rows{header,
                                               {"Zoë Ñúñez 李", "2500"},
                                               {"Shah, \"Ravi\"\r\nJr", "-20.5"},
                                               {"'=1+1", "+3"},
                                               {"'@SUM(A1)", ""}};
        QTest::newRow("empty list") << Rows{header} << Rows{header};
    }
    void fileReadsBack() {
        QFETCH(Rows, rows);
        QFETCH(Rows, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.csv"));
        QVERIFY(writeFile(tableOf(rows), path));
        QCOMPARE(readBack(path), expected);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBFName,Amount\r\n"));
        QVERIFY(bytes.endsWith("\r\n"));
        // Every line break outside a quoted cell is CRLF.
        QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));
        QCOMPARE(bytes, csv::encode(tableOf(rows)));
    }

    // A write that fails half way (here the file size limit, as a full disk would) or a cancelled
    // export leaves no file and no temporary file, and an older file of that name as it was.
    void failuresLeaveNoPartialFile() {
        QTemporaryDir dir;
        Rows many{{"Name", "Mobile"}};
        for (int i = 0; i < 20000; ++i)
            many << QStringList{QStringLiteral("Customer %1").arg(i),
                                QStringLiteral("98%1").arg(i, 8, 10, QLatin1Char('0'))};
        const QString path = dir.filePath(QStringLiteral("list.csv"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old\r\n");
        }

        // Over the file size limit the write fails with EFBIG instead of killing the process.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &small);
        csv::Writer writer(tableOf(many), path);
        bool ok = writer.open();
        while (ok && !writer.finished())
            ok = writer.writeRows(1000);
        if (ok)
            ok = writer.commit();
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        QVERIFY(!ok);
        QVERIFY(!writer.errorString().isEmpty());

        csv::Writer cancelled(tableOf(many), path);
        QVERIFY(cancelled.open());
        QVERIFY(cancelled.writeRows(5000));
        cancelled.cancel();

        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.csv"});
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old\r\n"));

        csv::Writer nowhere(tableOf(many), dir.filePath(QStringLiteral("missing/list.csv")));
        QVERIFY(!nowhere.open());
        QVERIFY(!nowhere.errorString().isEmpty());
    }

    // The sales history writes exactly the rows the search leaves, the same file from the wide
    // header's button, the compact title bar's menu and Ctrl+E wherever the focus is.
    void salesHistory_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("search");
        QTest::addColumn<Rows>("expected");
        const QStringList header{"Bill No", "User Name", "Mobile", "Amount", "Date"};
        const Rows all{header,
                       {"B-1", "Zoë Ñúñez", "9811000001", "2500", "14-12-2026 09:05"},
                       {"B-2", "'=cmd|' /C calc'!A0", "+919822000004", "1250.50", "15-12-2026 14:30"},
                       {"C-3", "Shah, \"Ravi\"\nJr", "-5", "-20", "yesterday"}};
        QTest::newRow("wide button") << 1280 << "button"
                                     << "" << all;
        QTest::newRow("compact menu") << 600 << "menu"
                                      << "" << all;
        QTest::newRow("Ctrl+E wide, searched") << 1280 << "Ctrl+E"
                                               << "B-" << Rows{all[0], all[1], all[2]};
        QTest::newRow("Ctrl+E compact, nothing found") << 600 << "Ctrl+E"
                                                       << "zz" << Rows{header};
    }
    void salesHistory() {
        QFETCH(int, width);
        QFETCH(QString, how);
        QFETCH(QString, search);
        QFETCH(Rows, expected);
        ScriptedServer server;
        server.answer(historyPath, sales);
        AppFixture app(server.baseUrl(), {width, 800});
        app.context().setClock(std::make_unique<MovedClock>(exportNow));
        auto* page = app.open<OurPurchase>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        page->searchField()->setFocus();
        QTest::keyClicks(page->searchField(), search);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chosen.csv"));
        QString proposed;
        connect(&app.context().pickers(), &Pickers::presented, this, [&](QDialog* dialog) {
            proposed = QFileInfo(static_cast<QFileDialog*>(dialog)->selectedFiles().value(0)).fileName();
        });
        QVERIFY(exportPage(app, page, how, path));
        QCOMPARE(proposed, QStringLiteral("sales-history-2026-12-15.csv"));
        QCOMPARE(readBack(path), expected);
        QVERIFY(app.snacks.last().contains(QStringLiteral("chosen.csv")));
        // The next save dialog opens in the folder used last.
        QCOMPARE(Pickers::lastSaveFolder(), dir.path());
    }

    // A save that cannot happen says why and leaves nothing behind; Cancel in the dialog writes nothing.
    void failedAndCancelledSaves() {
        ScriptedServer server;
        server.answer(historyPath, sales);
        AppFixture app(server.baseUrl());
        auto* page = app.open<OurPurchase>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("gone/sales.csv"));
        QVERIFY(!exportPage(app, page, QStringLiteral("Ctrl+E"), missing));
        QVERIFY(app.snacks.last().startsWith(QStringLiteral("Could not save sales.csv: ")));
        const qsizetype shown = app.snacks.size();
        app.context().pickers().setNextSaveFile(QString());
        QTest::keyClick(page, Qt::Key_E, Qt::ControlModifier);
        QVERIFY(app.settle());
        QCOMPARE(app.snacks.size(), shown);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{});
    }

    // Every list page exports what it shows, under its table's headings or its cards' captions,
    // against the demo backend, in the layout of the width given.
    void everyPage_data() {
        QTest::addColumn<int>("destination");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<int>("minimumRows");
        QTest::newRow("customer list") << destinations::sellManually << 1280 << "customers"
                                       << QStringList{"USER NAME", "MOBILE", "ID"} << 0;
        QTest::newRow("customer wallet, compact")
            << destinations::customerWallet << 600 << "customer-wallet"
            << QStringList{"USER NAME", "MOBILE", "PURCHASE", "RECEIVE", "AVAILABLE"} << 1;
        QTest::newRow("customer wallet")
            << destinations::customerWallet << 1280 << "customer-wallet"
            << QStringList{"USER NAME", "MOBILE", "PURCHASE", "RECEIVE", "AVAILABLE"} << 1;
        QTest::newRow("points history")
            << destinations::kivoraPoints << 1280 << "points-history"
            << QStringList{"Sr.", "Receive Points", "Withdraw Points", "Date"} << 1;
        QTest::newRow("balance sheet")
            << destinations::balanceSheet << 600 << "balance-sheet"
            << QStringList{"TOTAL PARTY SALES", "Total Received",  "Total Given",
                           "Total Members",     "Total Purchase",  "Total Received",
                           "Member Points",     "Withdraw Points", "Available Points"}
            << 1;
        QTest::newRow("sales report")
            << destinations::salesReport << 1280 << "sales-report" << QStringList{"Item", "Amount"} << 35;
        QTest::newRow("sub-parties") << destinations::subParty << 1280 << "sub-parties"
                                     << QStringList{"Name",    "Code", "Address", "City",
                                                    "Pincode", "GST",  "Mobile"}
                                     << 0;
        QTest::newRow("celebrations")
            << destinations::celebrations << 600 << "birthdays" << QStringList{"Name", "Mobile", "Date"} << 0;
    }
    void everyPage() {
        QFETCH(int, destination);
        QFETCH(int, width);
        QFETCH(QString, stem);
        QFETCH(QStringList, header);
        QFETCH(int, minimumRows);
        BackendProcess backend;
        AppFixture app(backend.baseUrl(), {width, 800});
        QVERIFY(app.logInAsDemoParty());
        app.context().setClock(std::make_unique<MovedClock>(exportNow));
        QWidget* page = app.context().screens().destination(destination);
        app.show(page);
        QVERIFY(app.waitFor([&] {
            const QList<Spinner*> spinners = page->findChildren<Spinner*>();
            return std::none_of(spinners.begin(), spinners.end(), [](Spinner* s) { return s->isVisible(); });
        }));
        QVERIFY(app.settle()); // the answers after the first (balance sheet) arrive before this one's
        QString proposed;
        connect(&app.context().pickers(), &Pickers::presented, this, [&](QDialog* dialog) {
            proposed = QFileInfo(static_cast<QFileDialog*>(dialog)->selectedFiles().value(0)).fileName();
        });
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.csv"));
        QVERIFY(exportPage(app, page, QStringLiteral("Ctrl+E"), path));
        QCOMPARE(proposed, stem + QStringLiteral("-2026-12-15.csv"));
        const Rows rows = readBack(path);
        QCOMPARE(rows.value(0), header);
        QVERIFY2(rows.size() - 1 >= minimumRows, qPrintable(QString::number(rows.size())));
        for (const QStringList& row : rows)
            QCOMPARE(row.size(), header.size());
        for (const QStringList& row : rows.mid(1))
            for (const QString& cell : row)
                QVERIFY2(!cell.contains(QStringLiteral("₹")), qPrintable(cell));
        QVERIFY(exportPage(app, page, width > 800 ? QStringLiteral("button") : QStringLiteral("menu"), path));
        QCOMPARE(readBack(path), rows);
    }

    void fileNames() {
        QCOMPARE(csv::fileName(QStringLiteral("sales-history"), QDate(2026, 12, 15)),
                 QStringLiteral("sales-history-2026-12-15.csv"));
    }
};

QTEST_MAIN(ExportTests)
#include "export_tests.moc"
