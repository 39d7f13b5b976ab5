/*
 * Drives the OurPurchase screen through its widgets and compares what it shows, logs and posts
 * with expected values. A test usually sets up a ScriptedServer with fixed answers, builds an
 * AppFixture on its base URL and calls openHistory, which waits for the first load; after that it
 * types, clicks or resizes and reads the result back through column() and the requests the server
 * recorded. The last test uses a BackendProcess instead, so its sales pass through a running
 * backend. Answers and session values have to be set before the step that triggers the request
 * using them.
 */
#include "app_fixture.h"
#include "backend_process.h"
#include "platform/dialogs.h"
#include "screens/account/login.h"
#include "screens/home/franchise_dashboard.h"
#include "screens/sales/all_user.h"
#include "screens/sales/our_purchases.h"
#include "screens/sales/sell_by_qr.h"
#include "screens/sales/user_purchase.h"
#include "scripted_server.h"
#include "shell/navigator.h"
#include "shell/side_menu.h"
#include "widgets/search_field.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QListView>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {
using Fields = QList<std::pair<QString, QString>>;
const QString historyPath = QStringLiteral("/API/franchise_history.php");
const QString deletePath = QStringLiteral("/API/delete_purchase.php");
// The order must match the columns of the table's model, since the values are passed straight to
// index() and headerData(). Inserting a column in the model without adding it here shifts the
// later checks to the wrong data.
enum { BillColumn, NameColumn, MobileColumn, AmountColumn, DateColumn, ActionColumn };

// One list that mixes the forms a record can take: ids as number and text, a numeric bill number,
// amounts as integer, text and decimal, a record without customer fields, and dates with a blank,
// with a T, unreadable and absent. The amounts add up to the stated total: 2500 + 1250.50 + 20000
// + 5000 = 28750.50. Several tests rely on the row order and on the ids 11 and 12.
const QByteArray sales = R"({"success":true,"data":[
  {"id":11,"billno":"AB12","user_name":"Aarav Sharma","user_mobile":"9811000001","amount":2500,"created_at":"2024-12-31 23:05:00"},
  {"id":"12","billno":"xaby","user_name":"Priya","user_mobile":"9822000004","amount":"1250.50","created_at":"2024-05-01T14:30:00"},
  {"id":13,"billno":"Z9","amount":20000.0,"created_at":"yesterday"},
  {"id":14,"billno":7001,"user_name":"Ravi","user_mobile":"9833000005","amount":5000}],
  "summary":{"total_sales":"28750.5","total_records":4}})";

// Reads the display text of one column from top to bottom. It asks the model attached to the view,
// so after a search it returns just the rows that are left, in the order they are shown. An empty
// model gives an empty list.
QStringList column(QAbstractItemModel* model, int index) {
    QStringList values;
    for (int row = 0; row < model->rowCount(); ++row)
        values << model->index(row, index).data().toString();
    return values;
}

OurPurchase* openHistory(AppFixture& app) {
    auto* page = app.open<OurPurchase>();
    // QVERIFY leaves its function with a plain return, which does not compile in a function that
    // returns a pointer, so it sits in a lambda returning nothing. A load that never ends is
    // recorded as a failure there, while openHistory itself goes on and still returns the page.
    [&] { QVERIFY(app.waitFor([&] { return !page->state().loading(); })); }();
    return page;
}

// The line edit's own clear button, the one at the end of the field.
QToolButton* clearButton(SearchField* field) {
    QToolButton* last = nullptr;
    // The field may hold more than one tool button, so the one with the largest x wins: with
    // buttons at x 4 and x 180 the second is returned. Without any button the result is null,
    // which the caller has to check before clicking.
    for (QToolButton* button : field->findChildren<QToolButton*>())
        if (!last || button->x() > last->x())
            last = button;
    return last;
}

} // namespace

// Qt Test runs the private slots one by one and feeds a test once per row of the slot with the
// same name plus "_data". In each test the server is declared before the fixture, because the
// fixture needs its base URL; being destroyed in reverse order, the app goes away while the server
// still exists.
class SalesHistoryTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loading_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("bills");
        QTest::addColumn<QString>("total");
        // The total arrives as the text "28750.5" and is shown with two decimals, so text and
        // number have to end up in the same format. The bill number 7001 is a JSON number in the
        // data and still has to appear as text.
        QTest::newRow("records and a total as text")
            << sales << QStringList{"AB12", "xaby", "Z9", "7001"} << "₹ 28750.50";
        QTest::newRow("total as a number")
            << QByteArray(R"({"success":true,"data":[{"billno":"B1"}],"summary":{"total_sales":1250}})")
            << QStringList{"B1"} << "₹ 1250.00";
        QTest::newRow("summary missing")
            << QByteArray(R"({"success":true,"data":[{"billno":"B1"}]})") << QStringList{"B1"} << "₹ 0.00";
        // A total that is no number falls back to 0.00, and the record beside it is still listed.
        // A bad summary therefore must not discard good data.
        QTest::newRow("total abc")
            << QByteArray(R"({"success":true,"data":[{"billno":"B1"}],"summary":{"total_sales":"abc"}})")
            << QStringList{"B1"} << "₹ 0.00";
        QTest::newRow("empty data") << QByteArray(R"({"success":true,"data":[],"summary":{"total_sales":0}})")
                                    << QStringList{} << "₹ 0.00";
        QTest::newRow("data not a list")
            << QByteArray(R"({"success":true,"data":{"billno":"B1"}})") << QStringList{} << "₹ 0.00";
        // This answer carries a record, yet nothing is listed: success being false outweighs
        // whatever data comes with it.
        QTest::newRow("refused") << QByteArray(R"({"success":false,"data":[{"billno":"B1"}]})")
                                 << QStringList{} << "₹ 0.00";
        QTest::newRow("unreadable") << QByteArray("<html>") << QStringList{} << "₹ 0.00";
        // Valid JSON, but with a list at the top where an object is expected. It has to end like
        // an unreadable answer, with no rows and a zero total.
        QTest::newRow("a list") << QByteArray(R"([{"billno":"B1"}])") << QStringList{} << "₹ 0.00";
    }
    void loading() {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, bills);
        QFETCH(QString, total);
        ScriptedServer server;
        server.answer(historyPath, answer);
        AppFixture app(server.baseUrl());
        // Written before the page opens, because the history request takes its franchise_id from
        // this session value. The later comparison with the complete field list also shows that
        // nothing else is posted.
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("41"));
        OurPurchase* page = openHistory(app);
        QCOMPARE(server.requests(historyPath)[0].fields(), (Fields{{"franchise_id", "41"}}));
        QCOMPARE(column(page->table()->model(), BillColumn), bills);
        QVERIFY(find::shows(page, total));
        // The empty notice and the table exclude each other: with bills the table is visible and
        // the notice is not, without bills it is the other way round. Both lines derive the
        // expectation from the same list, so neither state can slip through half switched.
        QCOMPARE(find::shows(page, QStringLiteral("No Data Found")), bills.isEmpty());
        QCOMPARE(page->table()->isVisibleTo(page), !bills.isEmpty());
        // Holds for the refused and unreadable rows too: a failed load ends in the empty view,
        // without a snackbar.
        QVERIFY(app.snacks.isEmpty());
    }

    // No user_id is written to the session here. The request still goes out, with "0" in place of
    // the missing identifier instead of an empty or absent field.
    void anUnknownPartyIsAskedForAs0() {
        ScriptedServer server;
        server.answer(historyPath, sales);
        AppFixture app(server.baseUrl());
        openHistory(app);
        QCOMPARE(server.requests(historyPath)[0].fields(), (Fields{{"franchise_id", "0"}}));
    }

    void cellsAndDates() {
        ScriptedServer server;
        server.answer(historyPath, sales);
        AppFixture app(server.baseUrl());
        OurPurchase* page = openHistory(app);
        QAbstractItemModel* model = page->table()->model();
        // Both separators, the blank and the T, lead to the same day-first format without seconds.
        // A text that is no date is shown unchanged, and a record without a date gets a dash.
        QCOMPARE(column(model, DateColumn),
                 (QStringList{"31-12-2024 23:05", "01-05-2024 14:30", "yesterday", "-"}));
        QCOMPARE(column(model, NameColumn), (QStringList{"Aarav Sharma", "Priya", "-", "Ravi"}));
        QCOMPARE(column(model, MobileColumn), (QStringList{"9811000001", "9822000004", "-", "9833000005"}));
        // Amounts in the cells drop the decimals when there is no fraction, so 20000.0 becomes "₹
        // 20000" while "1250.50" keeps both digits. This differs from the total, which has two
        // decimals even for a whole number.
        QCOMPARE(column(model, AmountColumn), (QStringList{"₹ 2500", "₹ 1250.50", "₹ 20000", "₹ 5000"}));
        QCOMPARE(model->headerData(ActionColumn, Qt::Horizontal).toString(), QStringLiteral("Action"));
        // The accessible text names the bill as well as the action. A screen reader user who lands
        // on this cell would otherwise hear the same words in each row, while the tooltip can stay
        // short because the row is in sight.
        QCOMPARE(model->index(0, ActionColumn).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Delete Purchase, Bill No AB12"));
        QCOMPARE(model->index(0, ActionColumn).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("Delete Purchase"));
    }

    void searchAndClear_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("bills");
        // The query is matched anywhere in the bill number and without regard to case: "ab" finds
        // "AB12" at the start and "xaby" in the middle. The next row turns this round with an
        // upper case query, where "XAB" finds "xaby" but not "AB12".
        QTest::newRow("ab in any case") << "ab" << QStringList{"AB12", "xaby"};
        QTest::newRow("upper case query") << "XAB" << QStringList{"xaby"};
        QTest::newRow("numeric bill number") << "700" << QStringList{"7001"};
        QTest::newRow("no match") << "qq" << QStringList{};
    }
    void searchAndClear() {
        QFETCH(QString, query);
        QFETCH(QStringList, bills);
        ScriptedServer server;
        server.answer(historyPath, sales);
        // One width on each side of the 801 pixel limit, each with a new app on the same server.
        // At 600 the table is hidden, yet its model is still read, so the search has to filter the
        // table's data in the card layout as well.
        for (int width : {600, 1280}) {
            AppFixture app(server.baseUrl(), {width, 800});
            OurPurchase* page = openHistory(app);
            QTest::keyClicks(page->searchField(), query);
            QCOMPARE(column(page->table()->model(), BillColumn), bills);
            QCOMPARE(find::shows(page, QStringLiteral("No Data Found")), bills.isEmpty());
            QCOMPARE(page->cards()->isVisibleTo(page), width < 801 && !bills.isEmpty());
            QToolButton* clear = clearButton(page->searchField());
            // The button is looked up after typing, as it has to be visible while the field holds
            // text. The null check comes first in the condition, so a field without buttons fails
            // the test instead of crashing it.
            QVERIFY(clear && clear->isVisibleTo(page));
            clear->click();
            QVERIFY(page->searchField()->text().isEmpty());
            // Clearing brings back the full list in its original order. The search therefore may
            // hide records but must not remove or reorder them.
            QCOMPARE(column(page->table()->model(), BillColumn), (QStringList{"AB12", "xaby", "Z9", "7001"}));
        }
    }

    void deleting_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<QStringList>("lastLog");
        // The snackbar has its own fixed wording for success, so the server's "Purchase deleted"
        // shows up in the log but not on screen. A refusal does the opposite and shows the
        // server's message.
        QTest::newRow("deleted") << QByteArray(R"({"success":true,"message":"Purchase deleted"})") << 200
                                 << "Deleted successfully"
                                 << QStringList{
                                        R"(✅ PARSED RESPONSE: {"success":true,"message":"Purchase deleted"})",
                                        "✅ DELETE SUCCESS"};
        QTest::newRow("refused")
            << QByteArray(R"({"success":false,"message":"Purchase not found"})") << 200
            << "Purchase not found"
            << QStringList{R"(✅ PARSED RESPONSE: {"success":false,"message":"Purchase not found"})",
                           "❌ DELETE FAILED: Purchase not found"};
        // The text "yes" does not count as success; the value has to be a JSON true. As the answer
        // has no message either, both the snackbar and the log fall back to "Delete failed".
        QTest::newRow("refused without message")
            << QByteArray(R"({"success":"yes"})") << 200 << "Delete failed"
            << QStringList{R"(✅ PARSED RESPONSE: {"success":"yes"})", "❌ DELETE FAILED: Delete failed"};
        // The first entry repeats the raw response line that the test expects for each answer
        // anyway. It serves as a mark that no parsed line follows, and the test then takes over
        // just the second entry.
        QTest::newRow("unreadable")
            << QByteArray("Internal error") << 500 << "Something went wrong"
            << QStringList{"📥 RAW RESPONSE: Internal error",
                           "🔥 ERROR: Unreadable answer from server (HTTP 500): Internal error"};
    }
    void deleting() {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(QString, snack);
        QFETCH(QStringList, lastLog);
        ScriptedServer server;
        server.answer(historyPath, sales);
        server.answer(deletePath, {answer, "application/json", status});
        AppFixture app(server.baseUrl());
        OurPurchase* page = openHistory(app);
        // The delete is made with a search active, so that the searched list and the full list can
        // both be checked afterwards. "ab" leaves AB12 and xaby, which makes row 1 the record with
        // id 12.
        QTest::keyClicks(page->searchField(), QStringLiteral("ab"));
        QStringList dialog;
        // Collects the texts of a dialog when it is presented, labels first and buttons after
        // them, which is the order compared below. The second dialog of this test appends its
        // texts to the same list, so the comparison has to happen before that one opens.
        connect(&app.context().dialogs(), &Dialogs::presented, this, [&](QDialog* shown) {
            for (QLabel* label : shown->findChildren<QLabel*>())
                dialog << label->text();
            for (QAbstractButton* button : shown->findChildren<QAbstractButton*>())
                dialog << button->text();
        });

        // Cancel sends nothing.
        app.context().dialogs().setNextAnswer(QDialog::Rejected);
        QVERIFY(clickCell(page->table(), 1, QStringLiteral("Action")));
        QVERIFY(app.waitFor([&] { return !dialog.isEmpty(); }));
        QCOMPARE(dialog,
                 (QStringList{"Delete", "Are you sure you want to delete this record?", "Cancel", "Delete"}));
        // The app gets time to finish before the count is read. Checked straight after the click,
        // a count of zero would also be seen if a request were still on its way.
        QVERIFY(app.settle());
        QCOMPARE(server.count(deletePath), 0);

        // The same cell is clicked again with the other answer, so the two passes differ in
        // nothing but the reply to the question. The reply has to be set before the click, since
        // the dialog uses it when it appears.
        app.context().dialogs().setNextAnswer(QDialog::Accepted);
        QVERIFY(clickCell(page->table(), 1, QStringLiteral("Action")));
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty(); }));
        QCOMPARE(app.snacks, QStringList{snack});
        QCOMPARE(server.requests(deletePath)[0].fields(), (Fields{{"id", "12"}}));
        const QStringList log = app.logLines();
        // Loading the page may have written log lines before this one, so the comparison starts at
        // the marker. indexOf gives -1 when the marker is missing, hence the check before the
        // value is used as a start position.
        const qsizetype start = log.indexOf(QStringLiteral("🟡 DELETE API CALL START"));
        QVERIFY(start >= 0);
        QStringList expected{"🟡 DELETE API CALL START", "👉 ID: 12",
                             "🌐 URL: " + server.baseUrl() + "API/delete_purchase.php",
                             "📥 STATUS CODE: " + QString::number(status), "📥 RAW RESPONSE: " + answer};
        // Avoids listing the raw response twice. A parsed answer adds both of its lines to the
        // five common ones, seven in total; the unreadable answer adds just its error line and
        // ends up with six.
        if (!lastLog.first().startsWith(QStringLiteral("📥")))
            expected << lastLog;
        else
            expected << lastLog.last();
        // Compares everything from the marker to the end of the log, so an additional line fails
        // the test just as a missing or misplaced one does.
        QCOMPARE(log.mid(start), expected);

        // The expected snackbar doubles as the switch for the expected lists. In the other cases
        // both lists stay complete, which shows that a row is not removed before the server has
        // agreed.
        const bool deleted = snack == QStringLiteral("Deleted successfully");
        // Gone at once from the searched list, and still gone once the search is cleared.
        const QStringList searched = deleted ? QStringList{"AB12"} : QStringList{"AB12", "xaby"};
        QCOMPARE(column(page->table()->model(), BillColumn), searched);
        page->searchField()->clear();
        const QStringList all =
            deleted ? QStringList{"AB12", "Z9", "7001"} : QStringList{"AB12", "xaby", "Z9", "7001"};
        QCOMPARE(column(page->table()->model(), BillColumn), all);
        QVERIFY(find::shows(page, QStringLiteral("₹ 28750.50"))); // the total of the load stays
    }

    // Enter in the delete question answers with its default, which is the safe "Cancel".
    void enterInTheDeleteQuestionKeepsTheSale() {
        ScriptedServer server;
        server.answer(historyPath, sales);
        // The server would agree to a delete. If Enter did confirm the question, a request would
        // be counted and the row would disappear, so the checks at the end could not pass by
        // accident.
        server.answer(deletePath, R"({"success":true,"message":"Deleted successfully"})");
        AppFixture app(server.baseUrl());
        OurPurchase* page = openHistory(app);
        // A QPointer turns null when the dialog is destroyed, which is how the test notices that
        // it has gone. A plain pointer would keep its old value.
        QPointer<QDialog> dialog;
        connect(&app.context().dialogs(), &Dialogs::presented, this, [&](QDialog* shown) {
            dialog = shown;
            // The key press is put off until the event loop runs again instead of being sent from
            // inside the signal. With the dialog as the timer's context, the call is dropped if
            // the dialog is destroyed first. If no widget in it has the focus, the dialog itself
            // receives the key.
            QTimer::singleShot(0, shown, [shown] {
                QTest::keyClick(shown->focusWidget() ? shown->focusWidget() : shown, Qt::Key_Return);
            });
        });
        QVERIFY(clickCell(page->table(), 0, QStringLiteral("Action")));
        // Waiting for the dialog to appear has to come first. The pointer starts out null, so the
        // second wait alone would succeed before any dialog was shown.
        QVERIFY(app.waitFor([&] { return dialog; }));
        QVERIFY(app.waitFor([&] { return !dialog; }));
        QVERIFY(!app.logged(QStringLiteral("🟡 DELETE API CALL START")));
        QVERIFY(app.settle());
        QCOMPARE(server.count(deletePath), 0);
        QCOMPARE(page->table()->model()->rowCount(), 4);
    }

    void closingTheScreenWithADeleteInFlight() {
        ScriptedServer server;
        server.answer(historyPath, sales);
        AppFixture app(server.baseUrl());
        OurPurchase* page = openHistory(app);
        // The compact card's delete button, with the backend gone for this one request.
        app.resize(600);
        app.context().dialogs().setNextAnswer(QDialog::Accepted);
        QListView* cards = page->cards();
        const QRect card = cards->visualRect(cards->model()->index(0, 0));
        server.answer(deletePath, {"", "application/json", 200, true});
        // The click is aimed by offset, 44 pixels in from the right edge of the first card and 34
        // below its top. Moving the delete button inside the card means changing these two numbers
        // as well.
        QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, QPoint(card.right() - 44, card.top() + 34));
        // The screen may be closed only after the delete has reached the server. Otherwise nothing
        // would be in flight and the test would prove nothing about a late answer.
        QVERIFY(app.waitFor([&] { return server.count(deletePath) == 1; }));
        QCOMPARE(server.requests(deletePath)[0].fields(), (Fields{{"id", "11"}}));
        // Closing the screen with the delete in flight drops its answer.
        QVERIFY(app.leaveWithAnswerInFlight(server, deletePath));
        QVERIFY(app.snacks.isEmpty());
    }

    void layoutsFollowTheWidthAndKeepTheSearch() {
        ScriptedServer server;
        server.answer(historyPath, sales);
        AppFixture app(server.baseUrl(), {801, 800});
        OurPurchase* page = openHistory(app);
        // A side menu can exist without being shown, so finding one is not enough. isVisibleTo
        // asks whether it would be visible within the page.
        auto menuShown = [&] {
            for (SideMenu* menu : page->findChildren<SideMenu*>())
                if (menu->isVisibleTo(page))
                    return true;
            return false;
        };
        QVERIFY(menuShown());
        QVERIFY(find::shows(page, QStringLiteral("Total Sales")));
        QVERIFY(page->table()->isVisibleTo(page));
        // Typed in the wide layout and checked in the narrow one. "z" matches just Z9, in the
        // other case, so a single card after the resize shows that the text and its filtering both
        // survive the change from 801 to 800.
        QTest::keyClicks(page->searchField(), QStringLiteral("z"));
        app.resize(800);
        QVERIFY(!menuShown());
        QVERIFY(!find::shows(page, QStringLiteral("Total Sales")));
        QVERIFY(page->cards()->isVisibleTo(page));
        QCOMPARE(page->searchField()->text(), QStringLiteral("z"));
        QCOMPARE(page->cards()->model()->rowCount(), 1);
        QVERIFY(find::shows(page, QStringLiteral("User Purchases"))); // the title bar
    }

    // Loaded once per opening: F5 asks for nothing in either layout, with or without results.
    void f5DoesNotReload_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("search");
        // An empty search types nothing, so these rows press F5 with the full list on show. The
        // last row covers the view without results, where neither table nor cards have anything to
        // display.
        QTest::newRow("table") << 1280 << QString();
        QTest::newRow("cards") << 600 << QString();
        QTest::newRow("nothing found") << 600 << QStringLiteral("qq");
    }
    void f5DoesNotReload() {
        QFETCH(int, width);
        QFETCH(QString, search);
        ScriptedServer server;
        server.answer(historyPath, sales);
        AppFixture app(server.baseUrl(), {width, 800});
        OurPurchase* page = openHistory(app);
        QTest::keyClicks(page->searchField(), search);
        QTest::keyClick(page->searchField(), Qt::Key_F5);
        QVERIFY(app.settle());
        // The one request counted is the load made by openHistory. It is read after settle(), so a
        // second one caused by the key would be included.
        QCOMPARE(server.count(historyPath), 1);
    }

    void closingTheScreenWithTheLoadInFlight() {
        ScriptedServer server;
        server.answer(historyPath, {sales, "application/json", 200, true});
        AppFixture app(server.baseUrl());
        // openHistory cannot be used here because it waits for the load to end. The test waits for
        // the request to arrive instead, and leaves while the page is still loading.
        app.open<OurPurchase>();
        QVERIFY(app.waitFor([&] { return server.count(historyPath) == 1; }));
        QWidget* other = app.leaveWithAnswerInFlight(server, historyPath);
        QVERIFY(other);
        // The late answer must not affect navigation: the page shown after leaving is still on top
        // once the answer has been dealt with.
        QCOMPARE(app.context().navigator().top(), other);
    }

    // With the demo party: a pasted QR sale and a manual sale appear in the history; deleting removes one.
    void salesReachTheHistoryEndToEnd() {
        BackendProcess backend;
        AppFixture app(backend.baseUrl());
        auto* login = app.open<Login>();
        find::field(login, QStringLiteral("Mobile Number"))->setText(BackendProcess::demoMobile);
        find::field(login, QStringLiteral("Password"))->setText(BackendProcess::demoPassword);
        QTest::mouseClick(find::button(login, QStringLiteral("Login")), Qt::LeftButton);
        QVERIFY(
            app.waitFor([&] { return qobject_cast<Franchisedashboard*>(app.context().navigator().top()); }));
        Navigator& navigator = app.context().navigator();

        auto* qr = new SellByQR(app.context());
        // Pushed on top of the dashboard, so the page has something to return to when the sale is
        // done. The events are then processed to let the page appear before keys are sent to it.
        navigator.push(qr);
        QApplication::processEvents();
        QApplication::clipboard()->setText(
            QStringLiteral("Contact Number:-9811000001\nBill Amount:-2500\n"
                           "Bill No:-QR-E2E-1\nParty Code:-KIV1001\nBuying Item:-General"));
        QTest::keyClick(qr->scanField(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(qr->scanField(), Qt::Key_Return);
        QVERIFY(app.waitFor([&] { return !qr->state().scanning(); }));
        QTest::mouseClick(find::button(qr, QStringLiteral("Submit Sale")), Qt::LeftButton);
        QVERIFY(app.waitFor(
            [&] { return app.snacks.contains(QStringLiteral("Sale submitted successfully! 💰")); }));
        // The sale page closes by itself after success. The wait makes sure it has gone before the
        // next page is pushed, which would otherwise end up above it.
        QVERIFY(app.waitFor([&] { return qobject_cast<Franchisedashboard*>(navigator.top()); }));

        auto* list = new AllUser(app.context());
        navigator.push(list);
        QApplication::processEvents();
        QVERIFY(app.waitFor([&] { return !list->state().loading(); }));
        QTest::keyClicks(list->searchField(), QStringLiteral("9811000002"));
        QCOMPARE(list->table()->model()->rowCount(), 1);
        QVERIFY(clickCell(list->table(), 0, QStringLiteral("ACTIONS")));
        // Read directly after the click and without a wait, so the cell has to open the purchase
        // page at once. The cast gives null for any other page, and the check stops the test
        // before it is used.
        auto* purchase = qobject_cast<UserPurchase*>(navigator.top());
        QVERIFY(purchase);
        // The page receives its franchise code some time after opening. Filling in the form waits
        // for that, so the submission does not run with the code still missing.
        QVERIFY(app.waitFor([&] { return purchase->state().franchiseCode() == QStringLiteral("KIV1001"); }));
        QTest::keyClicks(find::field(purchase, QStringLiteral("Bill Amount")), QStringLiteral("5000"));
        QTest::keyClicks(find::field(purchase, QStringLiteral("Bill No")), QStringLiteral("MAN-E2E-1"));
        QTest::keyClicks(find::field(purchase, QStringLiteral("Party Code")), QStringLiteral("KIV1001"));
        QTest::keyClicks(find::field(purchase, QStringLiteral("Paid Amount")), QStringLiteral("5000"));
        purchase->findChild<QComboBox*>()->setCurrentText(QStringLiteral("Silver"));
        app.context().dialogs().setNextAnswer(QDialog::Accepted);
        QTest::mouseClick(find::button(purchase, QStringLiteral("Submit")), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return navigator.top() == list; }));
        // Snackbars queue: this one shows once the sale's has had its time.
        QVERIFY(
            app.waitFor([&] { return app.snacks.contains(QStringLiteral("Purchase successful")); }, 15000));
        QVERIFY(app.waitFor([&] { return app.logged(QStringLiteral("✅ cronjob_gold: ")); }));

        auto* history = new OurPurchase(app.context());
        navigator.push(history);
        QApplication::processEvents();
        QVERIFY(app.waitFor([&] { return !history->state().loading(); }));
        QTest::keyClicks(history->searchField(), QStringLiteral("e2e"));
        // The manual sale was made second and is listed first, so the newest comes on top. Both
        // bill numbers contain "E2E", which lets the search keep other records of the backend out
        // of the comparison.
        QCOMPARE(column(history->table()->model(), BillColumn), (QStringList{"MAN-E2E-1", "QR-E2E-1"}));
        // The pasted text held a contact number but no name. The name in row 1 can therefore only
        // have been found by the backend from that number.
        QCOMPARE(column(history->table()->model(), NameColumn).value(1), QStringLiteral("Aarav Sharma"));
        app.context().dialogs().setNextAnswer(QDialog::Accepted);
        QVERIFY(clickCell(history->table(), 0, QStringLiteral("Action")));
        QVERIFY(app.waitFor([&] { return app.snacks.contains(QStringLiteral("Deleted successfully")); }));
        QCOMPARE(column(history->table()->model(), BillColumn), QStringList{"QR-E2E-1"});

        navigator.pop();
        // The first page removed the row from its own list, which says nothing about the stored
        // data. A new page loads the history again, so the missing bill here shows that the
        // backend has deleted it.
        auto* again = new OurPurchase(app.context());
        navigator.push(again);
        QApplication::processEvents();
        QVERIFY(app.waitFor([&] { return !again->state().loading(); }));
        QTest::keyClicks(again->searchField(), QStringLiteral("e2e"));
        QCOMPARE(column(again->table()->model(), BillColumn), QStringList{"QR-E2E-1"});
    }
};

// QTEST_MAIN supplies main() along with the QApplication that widgets need. The moc file is
// included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(SalesHistoryTests)
#include "sales_history_tests.moc"
