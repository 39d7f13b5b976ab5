/*
 * Tests a sale entered by hand, from the user list with its search to the purchase form, its
 * confirmation dialog, the purchase request and the cron calls that follow a success. The pages
 * run in an AppFixture against a ScriptedServer, whose answers are set before the page that needs
 * them opens. openPurchase() brings the form to the point where the party code has arrived, fill()
 * enters a sale, and the test then chooses the dialog's answer before it submits. Results are read
 * from the recorded requests, snacks, log lines and the navigator's top page.
 */
#include "app_fixture.h"
#include "platform/dialogs.h"
#include "screens/sales/all_user.h"
#include "screens/sales/user_purchase.h"
#include "scripted_server.h"
#include "shell/navigator.h"
#include "widgets/pull_refresh.h"
#include "widgets/search_field.h"

#include <QComboBox>
#include <QDialog>
#include <QListView>
#include <QMutex>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {
using Fields = QList<std::pair<QString, QString>>;
const QString codePath = QStringLiteral("/API/fetch_franchise_code.php");
const QString purchasePath = QStringLiteral("/API/user_purchase.php");
const QString usersPath = QStringLiteral("/API/alluserdata.php");
// The order matters: tests wait for the last entry, gold, before they look at the others.
const QStringList cronPaths = {QStringLiteral("/API/cronjob_silver.php"),
                               QStringLiteral("/API/cronjob_general.php"),
                               QStringLiteral("/API/cronjob_gold.php")};
const QByteArray codeAnswer = R"({"success":true,"franchise_code":"KIV1001"})";
// The rows differ in shape on purpose of the tests below: id 2 has no name, and id 3 comes as text
// with its mobile as a number. Both must load like the regular rows.
const QByteArray users = R"({"success":true,"data":[
    {"id":1,"name":"Aarav Sharma","mobile":"9811000001"},
    {"id":2,"mobile":"9811000002"},
    {"id":"3","name":"RAMESH Kumar","mobile":9811000003},
    {"id":4,"name":"Priya","mobile":"9822000004"}]})";

// QVERIFY returns from this helper only. A missing field marks the test as failed, and the caller
// carries on with its next statement.
void type(QLineEdit* field, const QString& text) {
    QVERIFY(field);
    field->clear();
    QTest::keyClicks(field, text);
}

// The pointers are not owned and hold only as long as the page does.
struct PurchasePage {
    UserPurchase* page;
    QLineEdit* bill;
    QLineEdit* billNo;
    QLineEdit* code;
    QLineEdit* paid;
    QComboBox* item;
    QAbstractButton* submit;
};

// The session's user_id, 7, is the selling franchise and must be written before the page is
// created, because the page asks for that franchise's code. The "1" given to the page is the
// buyer.
PurchasePage openPurchase(AppFixture& app, ScriptedServer& server,
                          const QString& name = QStringLiteral("Aarav Sharma")) {
    app.context().session().write(QStringLiteral("user_id"), QStringLiteral("7"));
    auto* page = new UserPurchase(app.context(), QStringLiteral("1"), name, QStringLiteral("9811000001"));
    app.context().navigator().push(page);
    QApplication::processEvents();
    // QVERIFY contains a bare return, which a function returning a value can't compile, so the
    // check sits in a lambda that returns nothing. The wait matters because the typed party code
    // is compared with the fetched one.
    [&] {
        QVERIFY(app.waitFor(
            [&] { return server.count(codePath) == 1 && !page->state().franchiseCode().isEmpty(); }));
    }();
    return {page,
            find::field(page, QStringLiteral("Bill Amount")),
            find::field(page, QStringLiteral("Bill No")),
            find::field(page, QStringLiteral("Party Code")),
            find::field(page, QStringLiteral("Paid Amount")),
            page->findChild<QComboBox*>(),
            find::button(page, QStringLiteral("Submit"))};
}

// findText() returns -1 for an item that isn't in the list, and setCurrentIndex(-1) then leaves
// nothing selected.
void fill(PurchasePage& form, const QString& bill, const QString& billNo, const QString& code,
          const QString& paid, const QString& item) {
    type(form.bill, bill);
    type(form.billNo, billNo);
    type(form.code, code);
    type(form.paid, paid);
    form.item->setCurrentIndex(form.item->findText(item));
}

// Collects the texts of all labels in the dialog, nested ones included, so a comparison with a
// full list also notices an extra or reordered line. Call it while the dialog exists.
QStringList dialogLines(QDialog* dialog) {
    QStringList lines;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        lines << label->text();
    return lines;
}

// Reads the display text of one column from top to bottom. The user list tests pass column 2,
// which holds the id in both the table's and the cards' model.
QStringList modelColumn(QAbstractItemModel* model, int column) {
    QStringList values;
    for (int row = 0; row < model->rowCount(); ++row)
        values << model->index(row, column).data().toString();
    return values;
}

// These live outside the test because a message handler is a plain function pointer, and a lambda
// that captures can't become one. The mutex is needed since Qt may call the handler from more than
// one thread.
QMutex cronLogMutex;
QStringList cronLog;
QtMessageHandler chained = nullptr;
} // namespace

class ManualSaleTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The line column is the one warning expected while typing; empty means no warning and an
    // enabled button.
    void flags_data() {
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("line");
        const QString both =
            QStringLiteral("❌ Party Code is incorrect AND Paid Amount does not match Bill Amount");
        const QString codeWrong = QStringLiteral("❌ Party Code is incorrect");
        const QString paidWrong = QStringLiteral("❌ Paid Amount must equal Bill Amount");
        QTest::newRow("all right, 1000 equals 1000.00") << "1000"
                                                        << "1000.00"
                                                        << "KIV1001"
                                                        << "";
        // Amounts are compared as numbers after the blanks are removed, so " 1000 " and "1e3" are
        // equal.
        QTest::newRow("blanks around amounts") << " 1000 "
                                               << "1e3"
                                               << "KIV1001"
                                               << "";
        QTest::newRow("paid differs") << "1000"
                                      << "999"
                                      << "KIV1001" << paidWrong;
        QTest::newRow("code in other case") << "1000"
                                            << "1000"
                                            << "kiv1001" << codeWrong;
        // Unlike the amounts, the code is compared character by character: neither another case
        // nor a trailing blank is forgiven.
        QTest::newRow("code with a blank") << "1000"
                                           << "1000"
                                           << "KIV1001 " << codeWrong;
        QTest::newRow("both wrong") << "1000"
                                    << "10"
                                    << "KIV" << both;
        QTest::newRow("amounts not numbers") << "abc"
                                             << "abc"
                                             << "KIV1001" << paidWrong;
        // "nan" may parse as a number, but it must not count as an amount, even when both fields
        // hold the same text.
        QTest::newRow("amounts nan") << "nan"
                                     << "nan"
                                     << "KIV1001" << paidWrong;
        QTest::newRow("nothing typed") << ""
                                       << ""
                                       << "" << both;
    }
    void flags() {
        QFETCH(QString, bill);
        QFETCH(QString, paid);
        QFETCH(QString, code);
        QFETCH(QString, line);
        ScriptedServer server;
        server.answer(codePath, codeAnswer);
        AppFixture app(server.baseUrl());
        PurchasePage form = openPurchase(app, server);
        // The extra parentheses keep the preprocessor from splitting the braced list at its
        // commas.
        QCOMPARE(server.requests(codePath)[0].fields(), (Fields{{"franchise_id", "7"}}));
        type(form.bill, bill);
        type(form.paid, paid);
        type(form.code, code);
        // The button depends only on this warning. Bill number and item are still empty here, and
        // it is enabled all the same; those are checked on submit.
        QCOMPARE(form.submit->isEnabled(), line.isEmpty());
        if (!line.isEmpty())
            QVERIFY(find::label(form.page, line));
        // At most one of the three warnings may show. This relies on find::label matching the
        // whole text, since "❌ Party Code is incorrect" is also the beginning of the combined
        // warning.
        for (const QString& other :
             {QStringLiteral("❌ Party Code is incorrect"),
              QStringLiteral("❌ Paid Amount must equal Bill Amount"),
              QStringLiteral("❌ Party Code is incorrect AND Paid Amount does not match Bill Amount")})
            if (other != line)
                QVERIFY(!find::label(form.page, other));
    }

    void validation_data() {
        QTest::addColumn<QStringList>("form"); // bill, bill no, code, paid, item
        QTest::addColumn<bool>("codeValid");
        QTest::addColumn<QStringList>("errors");
        // For an empty field the "Enter" message wins: the code is also invalid here, yet "Invalid
        // code" is not expected.
        QTest::newRow("all empty") << QStringList{"", "", "", "", ""} << false
                                   << QStringList{"Enter amount", "Enter Bill No", "Enter code",
                                                  "Enter paid amount", "Select item"};
        QTest::newRow("not numbers") << QStringList{"12a", "B1", "X", "1x", "Gold"} << false
                                     << QStringList{"Invalid number", "", "Invalid code", "Invalid number",
                                                    ""};
        // The paid amount is a good number, so its message points to the bill it can't be compared
        // with. In the row above, "1x" is itself at fault and gets "Invalid number".
        QTest::newRow("bill invalid, paid a number")
            << QStringList{"12a", "B1", "KIV1001", "100", "Gold"} << true
            << QStringList{"Invalid number", "", "", "Bill amount is empty or invalid", ""};
        // The minimum depends on the item. Without one, even the valid amount 5000 can't be
        // judged, so both fields carry a message.
        QTest::newRow("no item") << QStringList{"5000", "B1", "KIV1001", "5000", ""} << true
                                 << QStringList{"Select item first", "", "", "", "Select item"};
        QTest::newRow("gold below minimum") << QStringList{"15000", "B1", "KIV1001", "15000", "Gold"} << true
                                            << QStringList{"Minimum 20000.0 required", "", "", "", ""};
        // One hundredth under the limit still fails, while the next row shows that the limit
        // itself, 2000 for General, is accepted.
        QTest::newRow("silver below minimum")
            << QStringList{"4999.99", "B1", "KIV1001", "4999.99", "Silver"} << true
            << QStringList{"Minimum 5000.0 required", "", "", "", ""};
        QTest::newRow("general at minimum") << QStringList{"2000", "B1", "KIV1001", "2000.0", "General"}
                                            << true << QStringList{"", "", "", "", ""};
        // 25000 passes the minimum for Diamond, so the difference to 25001 is the only error left.
        QTest::newRow("paid differs") << QStringList{"25000", "B1", "KIV1001", "25001", "Diamond"} << true
                                      << QStringList{"", "", "", "Paid amount must equal Bill amount", ""};
    }
    void validation() {
        QFETCH(QStringList, form);
        QFETCH(bool, codeValid);
        QFETCH(QStringList, errors);
        // validate() is static and takes the form as plain strings, so the rules are tested
        // without a page or a server.
        const FormErrors found =
            UserPurchaseState::validate({form[0], form[1], form[2], form[3], form[4]}, codeValid);
        // value() gives an empty string for a key that isn't there, so this comparison can't tell
        // a missing entry from an empty one. The check after it does.
        QCOMPARE((QStringList{found.value(purchaseField::billAmount), found.value(purchaseField::billNo),
                              found.value(purchaseField::partyCode), found.value(purchaseField::paidAmount),
                              found.value(purchaseField::buyingItem)}),
                 errors);
        // A field that passes has no entry, so an empty map means the form may go.
        QCOMPARE(found.isEmpty(), errors.join(QString()).isEmpty());
    }

    void submitShowsMessagesUnderTheFieldsAndNoDialog() {
        ScriptedServer server;
        server.answer(codePath, codeAnswer);
        AppFixture app(server.baseUrl());
        PurchasePage form = openPurchase(app, server);
        int presented = 0;
        connect(&app.context().dialogs(), &Dialogs::presented, this, [&] { ++presented; });
        // Code and amounts agree, so the button is enabled and the press gets as far as the
        // validation. The bill number is missing and 15000 is below Gold's 20000.
        fill(form, QStringLiteral("15000"), QString(), QStringLiteral("KIV1001"), QStringLiteral("15000"),
             QStringLiteral("Gold"));
        QTest::mouseClick(form.submit, Qt::LeftButton);
        QCOMPARE(form.bill->accessibleDescription(), QStringLiteral("Minimum 20000.0 required"));
        QCOMPARE(form.billNo->accessibleDescription(), QStringLiteral("Enter Bill No"));
        QVERIFY(find::shows(form.page, QStringLiteral("Minimum 20000.0 required")));
        // The count is taken from the presented signal, so a dialog that had opened and closed
        // again would be noticed too.
        QCOMPARE(presented, 0);
        QCOMPARE(server.count(purchasePath), 0);
    }

    // The last three digits form one group and the rest go in pairs: 1234567 splits into 12, 34
    // and 567.
    void confirmationShowsTheAmountInIndianGrouping_data() {
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lakhs") << "1234567"
                               << "12,34,567";
        QTest::newRow("crores") << "100000000"
                                << "10,00,00,000";
        QTest::newRow("thousands") << "25000"
                                   << "25,000";
        QTest::newRow("four digits") << "2000"
                                     << "2,000";
        QTest::newRow("blanks around") << " 3000 "
                                       << "3,000";
        // An amount with a decimal point is shown as it was typed, without grouping: 2500.50 does
        // not become 2,500.50.
        QTest::newRow("decimals as typed") << "2500.50"
                                           << "2500.50";
    }
    void confirmationShowsTheAmountInIndianGrouping() {
        QFETCH(QString, bill);
        QFETCH(QString, shown);
        ScriptedServer server;
        server.answer(codePath, codeAnswer);
        AppFixture app(server.baseUrl());
        PurchasePage form = openPurchase(app, server);
        // General has the lowest minimum used in these tests, 2000, which the smallest row just
        // meets. The paid amount is the trimmed bill, so both count as equal.
        fill(form, bill, QStringLiteral("B1"), QStringLiteral("KIV1001"), bill.trimmed(),
             QStringLiteral("General"));
        QStringList lines;
        // The texts are copied the moment the dialog is presented, since it may be gone by the
        // time the test looks.
        connect(&app.context().dialogs(), &Dialogs::presented, this,
                [&](QDialog* dialog) { lines = dialogLines(dialog); });
        // Has to be set before the key press, because the dialog takes this answer when it opens.
        app.context().dialogs().setNextAnswer(QDialog::Rejected);
        QTest::keyClick(form.paid, Qt::Key_Return); // Enter submits as the button does
        QVERIFY(app.waitFor([&] { return !lines.isEmpty(); }));
        QCOMPARE(lines, (QStringList{"Confirm Purchase", "Name: Aarav Sharma", "Mobile: 9811000001",
                                     "Bill Amount: ₹ " + shown, "Paid Amount: ₹ " + shown}));
        // Cancel sends nothing and keeps the form.
        QVERIFY(app.settle());
        QCOMPARE(server.count(purchasePath), 0);
        QCOMPARE(app.context().navigator().top(), form.page);
        // Trimming applies to what is shown, not to the field: " 3000 " keeps its blanks.
        QCOMPARE(form.bill->text(), bill);
    }

    // A second Enter answers the confirmation with its default, "Cancel": a purchase needs a
    // deliberate press of "Confirm".
    void enterInThePurchaseConfirmationCancels() {
        ScriptedServer server;
        server.answer(codePath, codeAnswer);
        server.answer(purchasePath, R"({"success":true,"message":"Purchase recorded successfully"})");
        AppFixture app(server.baseUrl());
        PurchasePage form = openPurchase(app, server);
        fill(form, QStringLiteral("2500"), QStringLiteral("B1"), QStringLiteral("KIV1001"),
             QStringLiteral("2500"), QStringLiteral("General"));
        // A QPointer turns null when its dialog is deleted, so the same variable serves the wait
        // for opening and the wait for closing.
        QPointer<QDialog> dialog;
        connect(&app.context().dialogs(), &Dialogs::presented, this, [&](QDialog* shown) {
            dialog = shown;
            // The zero timer puts the key press off until control is back in the event loop, after
            // the presented signal has been handled. With the dialog as context, the timer is
            // dropped if the dialog goes first.
            QTimer::singleShot(0, shown, [shown] {
                QTest::keyClick(shown->focusWidget() ? shown->focusWidget() : shown, Qt::Key_Return);
            });
        });
        QTest::keyClick(form.paid, Qt::Key_Return);
        QVERIFY(app.waitFor([&] { return dialog; }));
        QVERIFY(app.waitFor([&] { return !dialog; }));
        QVERIFY(!form.page->state().busy());
        QVERIFY(app.settle());
        QCOMPARE(server.count(purchasePath), 0);
        QCOMPARE(app.context().navigator().top(), form.page);
    }

    void aConfirmedPurchaseSendsTheTrimmedFormThenTheCrons() {
        ScriptedServer server;
        server.answer(codePath, codeAnswer);
        server.answer(purchasePath, R"({"success":true,"message":"Purchase recorded successfully"})");
        // The crons' answers, good or bad, are only logged.
        server.answer(cronPaths[0], {"<html>oops</html>", "text/html", 500});
        server.answer(cronPaths[1], R"({"success":true,"settled":1})");
        server.answer(cronPaths[2], R"({"success":false,"message":"down"})");
        AppFixture app(server.baseUrl());
        // Gives the purchase page something to return to, so that success can be seen by this
        // widget being on top again.
        auto* below = new QWidget;
        app.show(below);
        PurchasePage form = openPurchase(app, server, QStringLiteral(" Aarav Sharma "));
        // The blanks here, and those around the name above, must be gone from the request. Nothing
        // else is rewritten: the paid amount arrives as "25000.00", not as "25000".
        fill(form, QStringLiteral(" 25000 "), QStringLiteral(" B-77 "), QStringLiteral("KIV1001"),
             QStringLiteral("25000.00 "), QStringLiteral("Gold"));
        app.context().dialogs().setNextAnswer(QDialog::Accepted);
        QTest::mouseClick(form.submit, Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return app.context().navigator().top() == below; }));
        QCOMPARE(app.snacks, QStringList{QStringLiteral("Purchase successful")});
        // Fields is a list of pairs, so the order of the fields is compared as well as their
        // values.
        QCOMPARE(server.requests(purchasePath)[0].fields(), (Fields{{"user_id", "1"},
                                                                    {"franchise_id", "7"},
                                                                    {"name", "Aarav Sharma"},
                                                                    {"contact", "9811000001"},
                                                                    {"amount", "25000"},
                                                                    {"billno", "B-77"},
                                                                    {"fcode", "KIV1001"},
                                                                    {"buying_item", "Gold"},
                                                                    {"paid_amount", "25000.00"}}));
        QVERIFY(app.waitFor([&] { return app.logged(QStringLiteral("✅ cronjob_gold: ")); }));
        for (const QString& path : cronPaths) {
            QCOMPARE(server.count(path), 1);
            QCOMPARE(server.requests(path)[0].method, QStringLiteral("GET"));
        }
        // The 500 answer is logged with the same mark as a good one, together with its raw body.
        QVERIFY(app.logLines().contains(QStringLiteral("✅ cronjob_silver: <html>oops</html>")));
        QVERIFY(
            app.logLines().contains(QStringLiteral(R"(✅ cronjob_general: {"success":true,"settled":1})")));
        // Checked a second time because the crons have answered by now, two of them badly, and
        // none of that may reach the user.
        QCOMPARE(app.snacks, QStringList{QStringLiteral("Purchase successful")});
    }

    void cronsCutOffAreLoggedAsAFailure() {
        ScriptedServer server;
        server.answer(codePath, codeAnswer);
        server.answer(purchasePath, R"({"success":true})");
        // All three answers are held back. That the third request still arrives below shows the
        // crons don't wait for one another.
        for (const QString& path : cronPaths)
            server.answer(path, {R"({"success":true})", "application/json", 200, true});
        {
            const QMutexLocker lock(&cronLogMutex);
            cronLog.clear();
        }
        // The expected message comes while the fixture is being destroyed, when its own log can no
        // longer be asked. The handler is therefore installed before the fixture exists and
        // removed after it is gone.
        chained = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
                {
                    // The lock covers only the append and is released before the previous handler
                    // runs, so that handler never works while the mutex is held.
                    const QMutexLocker lock(&cronLogMutex);
                    cronLog << message;
                }
                chained(type, context, message);
            });
        {
            AppFixture app(server.baseUrl());
            PurchasePage form = openPurchase(app, server);
            fill(form, QStringLiteral("5000"), QStringLiteral("B1"), QStringLiteral("KIV1001"),
                 QStringLiteral("5000"), QStringLiteral("Silver"));
            app.context().dialogs().setNextAnswer(QDialog::Accepted);
            QTest::mouseClick(form.submit, Qt::LeftButton);
            QVERIFY(app.waitFor([&] { return server.count(cronPaths[2]) == 1; }));
            QCOMPARE(app.snacks, QStringList{QStringLiteral("Purchase successful")});
        } // the application closes with the crons unanswered
        // The old handler is put back before the lock below is taken. QMutex is not recursive, so
        // a message logged on this thread under that lock would otherwise block forever.
        qInstallMessageHandler(chained);
        server.release();
        const QMutexLocker lock(&cronLogMutex);
        QVERIFY(cronLog.contains(QStringLiteral("❌ Cron API error: Request cancelled")));
    }

    void aFailedPurchaseKeepsTheForm_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("snack");
        QTest::newRow("refused") << QByteArray(R"({"success":false,"message":"Invalid party code"})")
                                 << "Invalid party code";
        // The number 1 is not the JSON value true, so this is a refusal, and with no message in
        // the answer the page falls back to "Failed".
        QTest::newRow("refused without message") << QByteArray(R"({"success":1})") << "Failed";
        QTest::newRow("wrong shape") << QByteArray("[true]") << "Failed";
        // A body with nothing in it is reported as an error that names the HTTP status, even
        // though that status is 200.
        QTest::newRow("unreadable") << QByteArray("") << "Error: Empty answer from server (HTTP 200)";
    }
    void aFailedPurchaseKeepsTheForm() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, snack);
        ScriptedServer server;
        server.answer(codePath, codeAnswer);
        server.answer(purchasePath, answer);
        AppFixture app(server.baseUrl());
        PurchasePage form = openPurchase(app, server);
        fill(form, QStringLiteral("5000"), QStringLiteral("B1"), QStringLiteral("KIV1001"),
             QStringLiteral("5000"), QStringLiteral("Silver"));
        app.context().dialogs().setNextAnswer(QDialog::Accepted);
        QTest::mouseClick(form.submit, Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty(); }));
        // Compares the whole list, so a second snack for the same failure would fail the test.
        QCOMPARE(app.snacks, QStringList{snack});
        QCOMPARE(app.context().navigator().top(), form.page);
        QVERIFY(!form.page->state().busy());
        QVERIFY(form.submit->isEnabled());
        QCOMPARE(form.billNo->text(), QStringLiteral("B1"));
        QCOMPARE(form.item->currentText(), QStringLiteral("Silver"));
        // The crons belong to a recorded purchase, so after a failure none of them may be called.
        for (const QString& path : cronPaths)
            QCOMPARE(server.count(path), 0);
    }

    void closingThePurchasePageWithRequestsInFlight() {
        ScriptedServer server;
        server.answer(codePath, codeAnswer);
        // The held answer is a success, which would bring a snack and the crons if the page still
        // acted on it.
        server.answer(purchasePath, {R"({"success":true})", "application/json", 200, true});
        AppFixture app(server.baseUrl());
        PurchasePage form = openPurchase(app, server);
        fill(form, QStringLiteral("5000"), QStringLiteral("B1"), QStringLiteral("KIV1001"),
             QStringLiteral("5000"), QStringLiteral("Silver"));
        app.context().dialogs().setNextAnswer(QDialog::Accepted);
        QTest::mouseClick(form.submit, Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return server.count(purchasePath) == 1; }));
        QVERIFY(form.page->state().busy());
        QWidget* other = app.leaveWithAnswerInFlight(server, purchasePath);
        QVERIFY(other);
        QCOMPARE(app.context().navigator().top(), other);
        QVERIFY(app.snacks.isEmpty());
        QCOMPARE(server.count(cronPaths[0]), 0);
    }

    void search_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ids");
        // Matches "RAMESH" without regard to case. "Aarav Sharma" stays out because its letters
        // never run r, a, m.
        QTest::newRow("name, any case") << "ram" << QStringList{"3"};
        QTest::newRow("mobile as a number") << "0003" << QStringList{"3"};
        QTest::newRow("mobile prefix") << "981100" << QStringList{"1", "2", "3"};
        QTest::newRow("upper case") << "AARAV" << QStringList{"1"};
        // The user without a name is displayed as "Unknown", but the search looks at the stored
        // name, which is empty.
        QTest::newRow("unknown is not a name") << "unknown" << QStringList{};
        // Name and mobile are searched separately: joined, "sharma" and "9811" would meet and find
        // user 1.
        QTest::newRow("name and mobile do not run together") << "sharma9811" << QStringList{};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }
    void search() {
        QFETCH(QString, query);
        QFETCH(QStringList, ids);
        ScriptedServer server;
        server.answer(usersPath, users);
        // One width on either side of the 800 limit, to cover the cards and the table.
        for (int width : {600, 1280}) {
            AppFixture app(server.baseUrl(), {width, 800});
            auto* page = app.open<AllUser>();
            QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
            QVERIFY(find::shows(page, QStringLiteral("Please search by name or mobile to see user data")));
            QTest::keyClicks(page->searchField(), query);
            // The table's model is read at both widths, so the filter has to work even while the
            // table is hidden.
            QCOMPARE(modelColumn(page->table()->model(), 2), ids);
            QVERIFY(!find::shows(page, QStringLiteral("Please search by name or mobile to see user data")));
            const bool wide = width > 800;
            QCOMPARE(page->table()->isVisibleTo(page), wide);
            // With no match the narrow layout swaps the cards for "No Users Found", while the wide
            // one keeps its empty table and shows no such text.
            QCOMPARE(page->cards()->isVisibleTo(page), !wide && !ids.isEmpty());
            QCOMPARE(find::shows(page, QStringLiteral("No Users Found")), !wide && ids.isEmpty());
            page->searchField()->clear();
            QVERIFY(find::shows(page, QStringLiteral("Please search by name or mobile to see user data")));
        }
    }

    void addOpensThePurchaseFormForTheRow() {
        ScriptedServer server;
        server.answer(usersPath, users);
        server.answer(codePath, codeAnswer);
        AppFixture app(server.baseUrl(), {600, 800});
        auto* page = app.open<AllUser>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        // Finds the users 1, 2 and 3 in that order, so row 1 is the one without a name and row 2
        // is RAMESH Kumar.
        QTest::keyClicks(page->searchField(), QStringLiteral("98110000"));
        QCOMPARE(page->cards()->model()->index(1, 0).data().toString(), QStringLiteral("Unknown"));
        // The card's "Add" button stands at its right end.
        const QRect card = page->cards()->visualRect(page->cards()->model()->index(1, 0));
        QTest::mouseClick(page->cards()->viewport(), Qt::LeftButton, {},
                          QPoint(card.right() - 60, card.center().y()));
        auto* purchase = qobject_cast<UserPurchase*>(app.context().navigator().top());
        QVERIFY(purchase);
        QCOMPARE(purchase->state().userId(), QStringLiteral("2"));
        QCOMPARE(purchase->state().name(), QString()); // "Unknown" is only shown
        QCOMPARE(find::field(purchase, QStringLiteral("Contact Number"))->text(),
                 QStringLiteral("9811000002"));
        QCOMPARE(find::field(purchase, QStringLiteral("Full Name"))->text(), QString());
        QVERIFY(find::field(purchase, QStringLiteral("Full Name"))->isReadOnly());

        // Back returns to the list with its search; the wide table's button does the same.
        app.context().navigator().goBack();
        QCOMPARE(app.context().navigator().top(), page);
        app.resize(1280);
        QCOMPARE(page->searchField()->text(), QStringLiteral("98110000"));
        QVERIFY(page->table()->isVisibleTo(page));
        // Column 3 has the button. Its accessible text names the person, so that equal buttons in
        // different rows can be told apart.
        QCOMPARE(page->table()->model()->index(2, 3).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Add Purchase, RAMESH Kumar"));
        QVERIFY(clickCell(page->table(), 2, QStringLiteral("ACTIONS")));
        purchase = qobject_cast<UserPurchase*>(app.context().navigator().top());
        QVERIFY(purchase);
        QCOMPARE(purchase->state().userId(), QStringLiteral("3"));
        QCOMPARE(purchase->state().mobile(), QStringLiteral("9811000003"));
    }

    void aReloadKeepsTheSearchAndAFailedOneKeepsTheList() {
        ScriptedServer server;
        // The answers are used up in order, one per load: the full list, then a single new user,
        // then a failure.
        server.answer(usersPath, users);
        server.answer(usersPath, R"({"success":true,"data":[{"id":9,"name":"Ramya","mobile":"1"}]})");
        server.answer(usersPath, {"", "text/plain", 502});
        AppFixture app(server.baseUrl(), {600, 800});
        auto* page = app.open<AllUser>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        QTest::keyClicks(page->searchField(), QStringLiteral("ram"));
        QCOMPARE(modelColumn(page->cards()->model(), 2), QStringList{"3"});
        auto* refresh = page->findChild<PullToRefresh*>();
        refresh->trigger();
        QVERIFY(app.waitFor([&] { return !refresh->refreshing(); }));
        // The search text "ram" was not typed again. It now finds Ramya, id 9, which shows that
        // the filter was applied to the new list.
        QCOMPARE(modelColumn(page->cards()->model(), 2), QStringList{"9"});
        refresh->trigger();
        QVERIFY(app.waitFor([&] { return !refresh->refreshing(); }));
        QVERIFY(app.logged(QStringLiteral("Error: ")));
        // The failed load is only logged: the previous list remains, and the last check makes sure
        // that no snack appears.
        QCOMPARE(modelColumn(page->cards()->model(), 2), QStringList{"9"});
        QCOMPARE(server.count(usersPath), 3);
        QCOMPARE(server.requests(usersPath)[0].method, QStringLiteral("GET"));
        QVERIFY(app.snacks.isEmpty());
    }

    void closingTheListWithTheLoadInFlight() {
        ScriptedServer server;
        // The user list is held back, so the page is left while it is still loading.
        server.answer(usersPath, {users, "application/json", 200, true});
        AppFixture app(server.baseUrl());
        app.open<AllUser>();
        QVERIFY(app.waitFor([&] { return server.count(usersPath) == 1; }));
        QWidget* other = app.leaveWithAnswerInFlight(server, usersPath);
        QVERIFY(other);
        QCOMPARE(app.context().navigator().top(), other);
    }
};

// Starts a QApplication, which the widgets need. The moc output follows because the Q_OBJECT class
// is declared in this source file.
QTEST_MAIN(ManualSaleTests)
#include "manual_sale_tests.moc"
