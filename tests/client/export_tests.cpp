/*
 * Tests that lists leave the application correctly as CSV files and as printed PDFs. Helpers at
 * the top drive a page as a user would, by key, button or menu, then hand the result to outside
 * programs: python3 reads the CSV back, and pdftotext and pdfinfo read the PDF. The tests go from
 * single cells and the bare writer, through pages fed by scripted answers, to list pages running
 * against a backend process. Page tests keep one order: prepare the answers and the clock, open
 * the page, wait until it has loaded, trigger the action, then compare the file, the messages
 * shown or the dialog.
 */
#include "app_fixture.h"
#include "backend_process.h"
#include "core/csv.h"
#include "platform/pickers.h"
#include "platform/print_service.h"
#include "platform/table_print.h"
#include "print/pdf_print_dialog.h"
#include "screens/sales/all_user.h"
#include "screens/sales/our_purchases.h"
#include "scripted_server.h"
#include "shell/destinations.h"
#include "shell/list_export.h"
#include "shell/scaffold.h"
#include "shell/screens.h"
#include "shell/title_bar.h"
#include "test_doubles.h"
#include "widgets/search_field.h"
#include "widgets/spinner.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <QCoroTask>

#include <csignal>
#include <numeric>
#include <sys/resource.h>

using Rows = QList<QStringList>;

namespace {

// The file as a spreadsheet program's importer would read it: Python's csv module, which follows
// RFC 4180, after the byte-order mark.
Rows readBack(const QString& path) {
    // Opening with newline='' leaves line breaks inside quoted cells as they are on disk, and
    // utf-8-sig drops the byte-order mark, which would otherwise stick to the first heading.
    // strict=True turns malformed CSV into an exception, and so into a non-zero exit code.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                                 "    print(json.dumps(list(csv.reader(f, strict=True))))\n"),
                  path});
    // A failure comes back as a one-cell table, which equals none of the expected rows, so the
    // caller's comparison fails and shows the marker. The warning carries Python's own message.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {{QStringLiteral("<unreadable>")}};
    }
    Rows rows;
    // Python prints the table as a JSON array of arrays of strings, which keeps commas, quotes and
    // line breaks inside cells unambiguous on the way back.
    for (const QJsonValue& row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}

// The first row becomes the headings, so data row 0 is rows[1] and the count is one less than the
// list's size. The rows must include a header, since an empty list would give a count of -1.
csv::Table tableOf(const Rows& rows) {
    csv::Table table;
    table.headers = rows.value(0);
    table.rowCount = rows.size() - 1;
    // The rows are captured by value because the table is returned and read after the argument has
    // gone.
    table.text = [rows](qsizetype row, int column) { return rows[row + 1][column]; };
    return table;
}

// Runs the writer through its whole sequence: open, write until finished, commit. A failure at any
// step returns before the commit.
bool writeFile(const csv::Table& table, const QString& path) {
    csv::Writer writer(table, path);
    if (!writer.open())
        return false;
    // Three rows at a time makes even a short table take several calls: the four awkward names
    // below are written as three rows and then one, so carrying on between calls is tested too.
    while (!writer.finished())
        if (!writer.writeRows(3))
            return false;
    return writer.commit();
}

// Shared by the tests that open the sales history. The three bills below mix numbers and strings
// as amounts, two date formats and a date that is none, and names with accents, a leading equals
// sign, quotes, a comma and a line break.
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

// Runs a page action the way `how` says: its key wherever the focus is, its button in the wide
// header, or its entry (the `entry`th) of the compact title bar's overflow menu, walked by keyboard.
bool runAction(QWidget* page, const QString& how, const QString& text, const QKeySequence& key, int entry) {
    // The key goes to the widget that has the focus, often the search field, and only without one
    // to the page, so the shortcut has to work from inside a text field. True means here that the
    // key was sent, not that the action ran; callers wait for its effect.
    if (how == QLatin1String("key")) {
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : page;
        QTest::keySequence(focus, key);
        return true;
    }
    auto* scaffold = page->findChild<Scaffold*>();
    if (how == QLatin1String("menu")) {
        // The compact title bar may have no overflow button at all or a hidden one. Either way the
        // action cannot be reached like this, and the caller is told so.
        QToolButton* more = scaffold->titleBar()->overflowButton();
        if (!more || !more->isVisible())
            return false;
        QMenu* menu = scaffold->titleBar()->overflowMenu();
        // Queued before the click, so the keys are sent when events are next processed, even if
        // click() does not return until the menu has closed. With the menu as context object, the
        // call is dropped should the menu be destroyed first.
        QTimer::singleShot(0, menu, [menu, entry] {
            // The first Down selects the first entry, hence one press more than the index: export
            // is entry 0 and takes one press, print is entry 1 and takes two.
            for (int i = 0; i <= entry; ++i)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        more->click();
        return true;
    }
    QAbstractButton* button = find::button(page, text);
    // A button that exists but is hidden counts as absent, so asking for the button in a layout
    // that does not show it fails instead of clicking something the user cannot see.
    if (!button || !button->isVisible())
        return false;
    button->click();
    return true;
}

// Runs a page's export the way `how` says ("Ctrl+E", "menu" or "button") and waits for the file it saves.
bool exportPage(AppFixture& app, QWidget* page, const QString& how, const QString& path) {
    // The answer to the save dialog has to be set before the action that opens it.
    app.context().pickers().setNextSaveFile(path);
    // The end of the export is recognised by a message beyond those already shown. A failed save
    // shows one too, so the file's existence is checked as well.
    const qsizetype before = app.snacks.size();
    // The test data says "Ctrl+E" where runAction knows "key"; the other two words are the same in
    // both.
    const QString way = how == QLatin1String("Ctrl+E") ? QStringLiteral("key") : how;
    if (!runAction(page, way, QStringLiteral("Export CSV"), QKeySequence(Qt::CTRL | Qt::Key_E), 0))
        return false;
    return app.waitFor([&] { return app.snacks.size() > before; }) && QFile::exists(path);
}

// Runs a page's print the way `how` says ("key", "menu" or "button") and returns the document the
// print service was handed.
QByteArray printPage(AppFixture& app, QWidget* page, const QString& how) {
    PrintService& service = app.context().printService();
    // Makes the service keep its documents so that the test can read them. The setting stays on
    // after the call, so a test that wants the preview afterwards has to turn it off again.
    service.setKeepDocuments(true);
    const qsizetype before = service.keptDocuments().size();
    // Counting from the number kept before tells this print from earlier ones on the same service.
    // An empty array is returned when the action cannot be run or no document arrives.
    if (!runAction(page, how, QStringLiteral("Print"), QKeySequence(QKeySequence::Print), 1) ||
        !app.waitFor([&] { return service.keptDocuments().size() > before; }))
        return {};
    return service.keptDocuments().last().pdf;
}

// A PDF's text as `pdftotext -layout` reads it, page by page.
QStringList pdfPages(const QByteArray& pdf) {
    // The directory and the copy in it are removed on return. An empty list stands for every
    // failure, from writing the file to running pdftotext, so callers check the page count before
    // they index a page.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    // Closing flushes the buffered bytes; pdftotext opens the file by its path and would otherwise
    // read an incomplete PDF.
    file.close();
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0)
        return {};
    // pdftotext ends each page with a form feed, so two pages arrive as "a\fb\f" and split into
    // "a", "b" and an empty piece. That last piece is dropped to keep the list's size equal to the
    // page count.
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The page size `pdfinfo` reads, "595.28 x 841.89 pts (A4)".
QString pdfPageSize(const QString& path) {
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {path});
    pdfinfo.waitForFinished(60000);
    const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    // The label "Page size:" is 10 characters long, so the value runs from at + 10 to the end of
    // that line. Without the label, for instance when pdfinfo did not run, the result is an empty
    // string.
    const qsizetype at = info.indexOf(QStringLiteral("Page size:"));
    return at < 0 ? QString() : info.mid(at + 10, info.indexOf(QLatin1Char('\n'), at) - at - 10).trimmed();
}

// A one-page PDF, as the print service is handed one.
QByteArray onePagePdf() {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    // The buffer writes straight into the byte array. The inner scope ends the painter first and
    // the writer after it, which completes the PDF before the array is returned.
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.drawText(QPointF(100, 100), QStringLiteral("Statement"));
    }
    return pdf;
}

} // namespace

// Qt Test runs each private slot as a test, once for each row that the slot of the same name
// ending in _data adds. QVERIFY and QCOMPARE return from the slot at the first failure, so
// whatever has to be restored or ended must be dealt with before them.
class ExportTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // What one cell becomes in the file.
    void cells_data() {
        // Two rules meet in these rows. Text that starts with =, +, -, @, a tab or a carriage
        // return gets an apostrophe in front unless the whole cell is a number; a cell with a
        // comma, a quote or a line break is then put in quotes.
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
        // A sign alone does not bring the apostrophe: "+7" is a number and stays, while "+91
        // 98220" below is not one because of its space.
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
        // This begins with a digit, so it is left as it is although nothing follows the point.
        QTest::newRow("number with a point only") << "5."
                                                  << "5.";
        QTest::newRow("at") << "@cmd"
                            << "'@cmd";
        QTest::newRow("tab") << "\tx"
                             << "'\tx";
        // Both rules apply: the carriage return is a leading character that needs the apostrophe
        // and also a line break that needs quotes. The apostrophe goes inside the quotes.
        QTest::newRow("carriage return") << "\rx"
                                         << "\"'\rx\"";
        QTest::newRow("comma") << "Shah, Ravi"
                               << "\"Shah, Ravi\"";
        // A quote inside a cell is doubled and the whole cell quoted, so 5" disc is written with
        // three quotes at its end less one for the space between: one pair after the 5 and one
        // closing quote.
        QTest::newRow("quote") << "5\" disc"
                               << "\"5\"\" disc\"";
        QTest::newRow("line break") << "a\nb"
                                    << "\"a\nb\"";
        QTest::newRow("formula with a comma") << "=A1,B1"
                                              << "\"'=A1,B1\"";
        // Only the start of the text counts, so an equals sign further on changes nothing.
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
        // The apostrophe is part of the cell's text, so the reader returns it: "=1+1" comes back
        // as "'=1+1", while the number "+3" comes back unchanged. Quoting, by contrast, disappears
        // in reading.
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
        // A list without rows still gives a file, holding its headings alone.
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
        // The escape \xBF ends only because N is not a hexadecimal digit. A first heading starting
        // with a digit or a letter from A to F would be taken into the escape, and the literal
        // would have to be split there.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBFName,Amount\r\n"));
        // The last record ends in CRLF like the others. The count that follows covers quoted cells
        // too, so it holds because the one line break inside a cell here is itself CRLF.
        QVERIFY(bytes.endsWith("\r\n"));
        // Every line break outside a quoted cell is CRLF.
        QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));
        // Encoding in memory and writing in steps must give the same bytes, mark included.
        QCOMPARE(bytes, csv::encode(tableOf(rows)));
    }

    // A write that fails half way (here the file size limit, as a full disk would) or a cancelled
    // export leaves no file and no temporary file, and an older file of that name as it was.
    void failuresLeaveNoPartialFile() {
        QTemporaryDir dir;
        Rows many{{"Name", "Mobile"}};
        // Each row takes 23 to 27 bytes, for example "Customer 10000,9800010000" and its CRLF,
        // about 529,000 bytes in all. That is far above the 65,536 allowed below, so the write has
        // to fail part way.
        for (int i = 0; i < 20000; ++i)
            many << QStringList{QStringLiteral("Customer %1").arg(i),
                                QStringLiteral("98%1").arg(i, 8, 10, QLatin1Char('0'))};
        const QString path = dir.filePath(QStringLiteral("list.csv"));
        {
            // The scope closes the old file, and so flushes it, before a writer works on the same
            // path.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old\r\n");
        }

        // Over the file size limit the write fails with EFBIG instead of killing the process.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        // Only the soft limit is lowered. An ordinary process may raise that again up to the hard
        // limit, but could not raise a lowered hard limit.
        small.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &small);
        csv::Writer writer(tableOf(many), path);
        // The outcome is collected in a variable instead of being verified at each step, because a
        // failing QVERIFY would return with the limit and the signal handling still changed for
        // the whole process. The error may surface while writing or only at the commit, and either
        // one counts.
        bool ok = writer.open();
        while (ok && !writer.finished())
            ok = writer.writeRows(1000);
        if (ok)
            ok = writer.commit();
        // The limit and the signal handler are restored before the first check, so later tests can
        // write files of normal size.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        QVERIFY(!ok);
        QVERIFY(!writer.errorString().isEmpty());

        csv::Writer cancelled(tableOf(many), path);
        QVERIFY(cancelled.open());
        // Stops after 5,000 of the 20,000 rows, so there is unfinished output to discard.
        QVERIFY(cancelled.writeRows(5000));
        cancelled.cancel();

        // Both writers are still alive here, so their temporary files must have gone with the
        // failure and the cancelling, not merely with the destructors. Hidden files are listed as
        // well, since a temporary name may start with a dot.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.csv"});
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old\r\n"));

        // With no such folder, opening already fails, and the writer has a reason to report.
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
        // Both date formats come out as day-month-year and time, and "yesterday", which is no
        // date, passes through unchanged. The amount -20 and the mobile numbers "-5" and
        // "+919822000004" are whole numbers and get no apostrophe; the name starting with an
        // equals sign does.
        const Rows all{header,
                       {"B-1", "Zoë Ñúñez", "9811000001", "2500", "14-12-2026 09:05"},
                       {"B-2", "'=cmd|' /C calc'!A0", "+919822000004", "1250.50", "15-12-2026 14:30"},
                       {"C-3", "Shah, \"Ravi\"\nJr", "-5", "-20", "yesterday"}};
        QTest::newRow("wide button") << 1280 << "button"
                                     << "" << all;
        QTest::newRow("compact menu") << 600 << "menu"
                                      << "" << all;
        // "B-" is found in the first two bills and leaves out C-3. In the next row "zz" matches
        // nothing, and the export writes the headings alone.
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
        // The fixed clock puts 2026-12-15 into the proposed file name whatever day the test runs.
        app.context().setClock(std::make_unique<MovedClock>(exportNow));
        auto* page = app.open<OurPurchase>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        // The focus stays in the search field after typing, so the Ctrl+E rows send the shortcut
        // from inside it.
        page->searchField()->setFocus();
        QTest::keyClicks(page->searchField(), search);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chosen.csv"));
        QString proposed;
        // Notes the name the dialog offers when it is presented; the file is then saved under the
        // different name chosen.csv. The cast relies on the dialogs presented here being file
        // dialogs, and the connection has to exist before the export starts.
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
        // The folder "gone" is never created, so the file cannot be opened for writing.
        const QString missing = dir.filePath(QStringLiteral("gone/sales.csv"));
        QVERIFY(!exportPage(app, page, QStringLiteral("Ctrl+E"), missing));
        QVERIFY(app.snacks.last().startsWith(QStringLiteral("Could not save sales.csv: ")));
        const qsizetype shown = app.snacks.size();
        app.context().pickers().setNextSaveFile(QString());
        // Sent directly and not through exportPage, which would wait for a message. Here the point
        // is that none comes: after the page settles, the number shown is the same as before.
        QTest::keyClick(page, Qt::Key_E, Qt::ControlModifier);
        QVERIFY(app.settle());
        QCOMPARE(app.snacks.size(), shown);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{});
    }

    // An export still running after half a second shows its progress, and Cancel there stops it
    // without leaving a file.
    void longExportCancels() {
        // No server is started for this test: the exported rows come from the table below, not
        // from the network.
        AppFixture app(QStringLiteral("http://127.0.0.1:9"));
        csv::Table slow;
        slow.headers = {QStringLiteral("Name")};
        // 200,000 rows at 20 microseconds or more each take at least 4 seconds, well beyond the
        // half second after which the progress appears.
        slow.rowCount = 200000;
        slow.text = [](qsizetype row, int) {
            // A row that takes a little while, so that the export outlasts the progress dialog's delay.
            QElapsedTimer busy;
            busy.start();
            while (busy.nsecsElapsed() < 20000) {
            }
            return QStringLiteral("Customer %1").arg(row);
        };
        QTemporaryDir dir;
        app.context().pickers().setNextSaveFile(dir.filePath(QStringLiteral("slow.csv")));
        // The task is kept in a variable so that the export can be watched: it goes on while
        // waitFor processes events, and isReady() tells when it has ended.
        QCoro::Task<QString> running =
            listexport::exportCsv(app.context(), QStringLiteral("customers"), slow);
        QProgressDialog* progress = nullptr;
        // The dialog is looked up anew at every check because it may not exist yet, and it must
        // also be visible, since a progress dialog can exist before its delay has passed.
        QVERIFY(app.waitFor([&] {
            progress = app.window().findChild<QProgressDialog*>();
            return progress && progress->isVisible();
        }));
        QCOMPARE(progress->windowTitle(), QStringLiteral("Export CSV"));
        QVERIFY(progress->value() > 0);
        find::button(progress, QStringLiteral("Cancel"))->click();
        QVERIFY(app.waitFor([&] { return running.isReady(); }));
        QCOMPARE(app.snacks.last(), QStringLiteral("Export cancelled: nothing was saved"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{});
    }

    // Printed on A4 and on Letter, a list of several pages carries on every page its title, the
    // party, when it was printed, the column headings and its page number, and every row once.
    void printedTable_data() {
        // The second column is how pdfinfo names the paper at the end of its page size line, with
        // "letter" in lower case.
        QTest::addColumn<int>("paper");
        QTest::addColumn<QString>("size");
        QTest::newRow("A4") << int(QPageSize::A4) << "(A4)";
        QTest::newRow("Letter") << int(QPageSize::Letter) << "(letter)";
    }
    void printedTable() {
        QFETCH(int, paper);
        QFETCH(QString, size);
        prepareApplication();
        Rows rows{{"Bill No", "User Name", "Mobile", "Amount"}};
        // Three rows carry the difficult names: 7 has accented letters, 42 is too long for its
        // column and 80 contains a line break. Numbers are padded to a fixed width, so row 7 is
        // bill B-007 with mobile 9811000007 and amount 70.50.
        for (int i = 0; i < 160; ++i) {
            QString name = QStringLiteral("Customer %1").arg(i);
            if (i == 7)
                name = QStringLiteral("Zoë Ñúñez Ærøskøbing");
            if (i == 42)
                name =
                    QStringLiteral("Lakshmi Venkataraman Subramaniam Iyer General Provisions and Stores of "
                                   "the Main Market Road");
            if (i == 80)
                name = QStringLiteral("Shah, \"Ravi\"\nJunior");
            rows << QStringList{QStringLiteral("B-%1").arg(i, 3, 10, QLatin1Char('0')), name,
                                QStringLiteral("98110%1").arg(i, 5, 10, QLatin1Char('0')),
                                QStringLiteral("%1.50").arg(i * 10)};
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("table.pdf"));
        // Declared outside the scope below because the table ends with it. Leaving that scope also
        // destroys the printer, so the PDF is finished before the outside programs read it.
        int pageCount = 0;
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            printer.setPageSize(QPageSize(QPageSize::PageSizeId(paper)));
            tableprint::Printer table({QStringLiteral("User Purchases"), QStringLiteral("Zoë Stores"),
                                       QDateTime(QDate(2026, 12, 15), QTime(10, 0))},
                                      tableOf(rows));
            // The order is begin, step until finished, then end.
            QVERIFY(table.begin(printer));
            // Small steps, so that measuring and painting each stop and go on across page breaks.
            while (!table.finished())
                table.step(7);
            table.end();
            pageCount = table.pageCount();
        }
        QVERIFY(pdfPageSize(path).endsWith(size));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList pages = pdfPages(file.readAll());
        QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
        // The total the table counted, which it also prints as "Page 1 of n", must be the number
        // of pages really in the file.
        QCOMPARE(pages.size(), pageCount);
        QList<int> bills;
        for (int page = 0; page < pages.size(); ++page) {
            const QString& text = pages[page];
            for (const QString& expected :
                 {QStringLiteral("User Purchases"), QStringLiteral("Zoë Stores"),
                  QStringLiteral("Printed 15-12-2026 10:00"), QStringLiteral("160 rows"),
                  QStringLiteral("Bill No"), QStringLiteral("User Name"), QStringLiteral("Mobile"),
                  QStringLiteral("Amount"), QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages.size())})
                QVERIFY2(text.contains(expected),
                         qPrintable(QStringLiteral("page %1: %2").arg(page + 1).arg(expected)));
            // Takes the digits of each bill number, so "B-042" adds 42. Numbers are gathered in
            // reading order over all the pages.
            auto bill = QRegularExpression(QStringLiteral("\\bB-(\\d{3})\\b")).globalMatch(text);
            while (bill.hasNext())
                bills << bill.next().captured(1).toInt();
            // A name too long for its column wraps within its row, on the row's page.
            if (text.contains(QStringLiteral("B-042")))
                QVERIFY(text.contains(QStringLiteral("Lakshmi")) && text.contains(QStringLiteral("Road")));
        }
        // Comparing with 0 to 159 in sequence shows at once that no row was lost, repeated at a
        // page break or moved.
        QList<int> expected(160);
        std::iota(expected.begin(), expected.end(), 0);
        QCOMPARE(bills, expected);
        const QString all = pages.join(QString());
        QVERIFY(all.contains(QStringLiteral("Zoë Ñúñez Ærøskøbing")));
        // Only the part before the line break is looked for, because the rest of that name is
        // printed on a line of its own.
        QVERIFY(all.contains(QStringLiteral("Shah, \"Ravi\"")));
    }

    // Ctrl+P, the wide header's button or the compact menu prints the rows the search leaves, with
    // the texts the export writes, under the page's title and the party's name.
    void salesHistoryPrint_data() {
        // The shown texts must be on the page and the hidden ones must not. The first row hides
        // the rupee sign, since amounts are printed as bare numbers; the others hide the bills the
        // search left out.
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("wide button") << 1280 << "button"
                                     << "" << QStringList{"B-1",       "B-2",  "C-3",
                                                          "Zoë Ñúñez", "2500", "14-12-2026 09:05"}
                                     << QStringList{"₹"};
        QTest::newRow("compact menu, searched")
            << 600 << "menu"
            << "B-" << QStringList{"B-1", "B-2", "=cmd|' /C calc'!A0", "1250.50", "2 rows"}
            << QStringList{"C-3", "Shah"};
        // A single row is counted as "1 row", without the plural.
        QTest::newRow("Ctrl+P, searched") << 1280 << "key"
                                          << "C-" << QStringList{"C-3", "1 row"} << QStringList{"B-1", "B-2"};
    }
    void salesHistoryPrint() {
        QFETCH(int, width);
        QFETCH(QString, how);
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        ScriptedServer server;
        server.answer(historyPath, sales);
        AppFixture app(server.baseUrl(), {width, 800});
        app.context().setClock(std::make_unique<MovedClock>(exportNow));
        // The session's name is what the print shows as the party below the title.
        app.context().session().write(QStringLiteral("name"), QStringLiteral("Zoë Stores"));
        auto* page = app.open<OurPurchase>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        page->searchField()->setFocus();
        QTest::keyClicks(page->searchField(), search);
        const QStringList pages = pdfPages(printPage(app, page, how));
        // Checked before the page is read, because pdfPages returns an empty list on failure and
        // pages[0] would then be out of range.
        QCOMPARE(pages.size(), 1);
        QCOMPARE(app.context().printService().keptDocuments().last().jobName,
                 QStringLiteral("User Purchases"));
        for (const QString& text : QStringList{"User Purchases", "Zoë Stores", "Printed 15-12-2026 10:00",
                                               "Bill No", "User Name", "Page 1 of 1"} +
                                       shown)
            QVERIFY2(pages[0].contains(text), qPrintable(text));
        for (const QString& text : hidden)
            QVERIFY2(!pages[0].contains(text), qPrintable(text));
    }

    // The customer list prints the customers its search found, shown first in the print preview.
    void customerListPrint() {
        ScriptedServer server;
        server.answer(
            QStringLiteral("/API/alluserdata.php"),
            "{\"success\":true,\"data\":[{\"id\":1,\"name\":\"Zoë Ñúñez\",\"mobile\":\"9811000001\"},"
            "{\"id\":2,\"name\":\"Ravi Shah\",\"mobile\":\"9822000002\"},"
            "{\"id\":3,\"name\":\"Zoya Khan\",\"mobile\":\"9833000003\"}]}");
        AppFixture app(server.baseUrl(), {1280, 800});
        auto* page = app.open<AllUser>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        page->searchField()->setFocus();
        // The search ignores case: "zo" finds Zoë Ñúñez and Zoya Khan but not Ravi Shah.
        QTest::keyClicks(page->searchField(), QStringLiteral("zo"));
        const QStringList pages = pdfPages(printPage(app, page, QStringLiteral("key")));
        QCOMPARE(pages.size(), 1);
        for (const char* text :
             {"All Registered Users", "USER NAME", "MOBILE", "Zoë Ñúñez", "Zoya Khan", "2 rows"})
            QVERIFY2(pages[0].contains(QString::fromUtf8(text)), text);
        QVERIFY(!pages[0].contains(QStringLiteral("Ravi Shah")));

        // printPage left the service keeping documents; with that off, the next print is presented
        // in the preview dialog.
        app.context().printService().setKeepDocuments(false);
        // The pointer turns null by itself when the dialog is destroyed, which is how the end of
        // the print is noticed below.
        QPointer<PdfPrintDialog> preview;
        connect(&app.context().printService(), &PrintService::presented, this,
                [&](QDialog* dialog) { preview = qobject_cast<PdfPrintDialog*>(dialog); });
        QTest::keySequence(page->searchField(), QKeySequence(QKeySequence::Print));
        QVERIFY(app.waitFor([&] { return preview; }));
        // Read while the dialog still exists but compared only after it has gone, so a wrong count
        // does not leave the test with a print in progress.
        const int previewPages = preview->document().pageCount();
        preview->reject();
        // The print is over when the service lets its dialog go.
        QVERIFY(app.waitFor([&] { return !preview; }));
        QCOMPARE(previewPages, 1);
    }

    // The preview of every list that prints is named for what it is, apart from the page behind it.
    void thePreviewIsNamedForWhatItIs_data() {
        QTest::addColumn<DestinationId>("destination");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("title");
        // Each row needs at least one record in its answer, because the test waits for the page to
        // reach its content state.
        QTest::newRow("sales history") << destinations::salesHistory << historyPath << sales
                                       << QStringLiteral("Print preview: User Purchases");
        QTest::newRow("customer list")
            << destinations::sellManually << QStringLiteral("/API/alluserdata.php")
            << QByteArray(R"({"success":true,"data":[{"id":1,"name":"Ravi Shah","mobile":"9822000002"}]})")
            << QStringLiteral("Print preview: All Registered Users");
    }
    void thePreviewIsNamedForWhatItIs() {
        QFETCH(DestinationId, destination);
        QFETCH(QString, path);
        QFETCH(QByteArray, answer);
        QFETCH(QString, title);
        ScriptedServer server;
        server.answer(path, answer);
        AppFixture app(server.baseUrl(), {1280, 800});
        QWidget* page = app.context().screens().destination(destination);
        app.show(page);
        QPointer<QDialog> preview;
        connect(&app.context().printService(), &PrintService::presented, this,
                [&](QDialog* dialog) { preview = dialog; });
        // The page is known here only as a widget, so its loading is followed through the scaffold
        // inside it.
        QVERIFY(app.waitFor(
            [&] { return page->findChild<Scaffold*>()->contentState() == Scaffold::ContentState::Content; }));
        QTest::keySequence(page, QKeySequence(QKeySequence::Print));
        QVERIFY(app.waitFor([&] { return preview && preview->isVisible(); }));
        QCOMPARE(preview->windowTitle(), title);
        QVERIFY(find::shows(preview, QStringLiteral("1 page")));
        preview->reject();
        QVERIFY(app.waitFor([&] { return !preview; }));
    }

    // However a listener of `presented` ends the preview, before the service waits on it, the print
    // is over and the preview gone.
    void aPreviewEndedAsItIsPresented_data() {
        // Two of these ways destroy the dialog themselves, one at once and one when events are
        // next processed; the other three only finish it and leave its removal to the service.
        QTest::addColumn<QString>("how");
        for (const char* how : {"closed", "rejected", "accepted", "deleted", "deleted later"})
            QTest::newRow(how) << QString::fromLatin1(how);
    }
    void aPreviewEndedAsItIsPresented() {
        QFETCH(QString, how);
        prepareApplication();
        QWidget window;
        window.resize(800, 600);
        window.show();
        // The service is built on a plain window, without the application fixture, so nothing else
        // listens to it or ends its dialog.
        PrintService service(window);
        QPointer<PdfPrintDialog> preview;
        int pages = 0;
        connect(&service, &PrintService::presented, this, [&](QDialog* shown) {
            auto* dialog = qobject_cast<PdfPrintDialog*>(shown);
            preview = dialog;
            // The page count has to be taken before the dialog is ended, since in the "deleted"
            // case it no longer exists a few lines on.
            pages = dialog->document().pageCount();
            if (how == QLatin1String("closed"))
                dialog->close();
            else if (how == QLatin1String("rejected"))
                dialog->reject();
            else if (how == QLatin1String("accepted"))
                dialog->accept();
            else if (how == QLatin1String("deleted"))
                delete dialog;
            else
                dialog->deleteLater();
        });
        const QCoro::Task<PrintService::Outcome> print =
            service.printPdf(QStringLiteral("Statement"), onePagePdf());
        // Waiting processes events, which the deferred deletion needs. Once the task is ready the
        // dialog must already be gone, so the next line checks it without waiting again.
        QVERIFY(QTest::qWaitFor([&] { return print.isReady(); }));
        QVERIFY(!preview);
        QCOMPARE(pages, 1);
    }

    // Every list page exports what it shows, under its table's headings or its cards' captions,
    // against the demo backend, in the layout of the width given.
    void everyPage_data() {
        // A minimum of 0 accepts a list without rows, and then only the headings and the file name
        // are tested. The customer wallet appears at both widths with the same headings, so its
        // cards and its table must export alike.
        QTest::addColumn<DestinationId>("destination");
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
        // "Total Received" is there twice, so headings are not unique and are compared by
        // position.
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
        QFETCH(DestinationId, destination);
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
        // The pages differ in type, so loading is judged by no spinner being visible. That is also
        // true of a page that has no spinner at all.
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
        // Each row must have as many cells as the headings, so that no value slips into another
        // column.
        for (const QStringList& row : rows)
            QCOMPARE(row.size(), header.size());
        // Amounts are exported without the currency sign, so that a spreadsheet can read them as
        // numbers. The heading row is left out of this check.
        for (const QStringList& row : rows.mid(1))
            for (const QString& cell : row)
                QVERIFY2(!cell.contains(QStringLiteral("₹")), qPrintable(cell));
        // The page is exported a second time by the control its layout has: 1280 is above 800 and
        // uses the header's button, 600 uses the menu. The rows must equal those from the
        // shortcut.
        QVERIFY(exportPage(app, page, width > 800 ? QStringLiteral("button") : QStringLiteral("menu"), path));
        QCOMPARE(readBack(path), rows);
    }

    void fileNames() {
        // The name is the stem, the date as year-month-day and the extension, joined as the page
        // tests above expect it from the fixed clock.
        QCOMPARE(csv::fileName(QStringLiteral("sales-history"), QDate(2026, 12, 15)),
                 QStringLiteral("sales-history-2026-12-15.csv"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The generated moc file is included
// below because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(ExportTests)
#include "export_tests.moc"
