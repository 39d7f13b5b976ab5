// Buttons painted by delegates, as assistive technology meets them: found by walking the view's
// accessible children, named after what they act on, and pressed through the press action.
#include "app_fixture.h"
#include "platform/dialogs.h"
#include "screens/sales/all_user.h"
#include "screens/sales/our_purchases.h"
#include "screens/sales/user_purchase.h"
#include "screens/wallet/our_users.h"
#include "scripted_server.h"
#include "shell/navigator.h"
#include "widgets/search_field.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QDialog>
#include <QListView>
#include <QTest>

namespace {

// The first three feed the lists of the three screens; the last receives the sale whose button was
// pressed.
const QString allUsersPath = QStringLiteral("/API/alluserdata.php");
const QString walletUsersPath = QStringLiteral("/API/franchise_all_user.php");
const QString historyPath = QStringLiteral("/API/franchise_history.php");
const QString deletePath = QStringLiteral("/API/delete_purchase.php");

// The second customer has no name, which gives the button "Add Purchase, Unknown". Ids come as
// number and as text, and the press must hand on either as text. All three mobiles share the
// digits the tests search for.
const QByteArray allUsers = R"({"success":true,"data":[
    {"id":1,"name":"Aarav Sharma","mobile":"9811000001"},
    {"id":2,"mobile":"9811000002"},
    {"id":"3","name":"RAMESH Kumar","mobile":9811000003}]})";
// Names keep the case they were sent in, so the button reads "Purchase, aarav sharma". The second
// user has no "wallet" and must still get a button.
const QByteArray walletUsers = R"({"success":true,"users":[
    {"user_id":11,"username":"aarav sharma","mobile":"9811000001","wallet":{"available_amount":20.25}},
    {"user_id":12,"username":"Diya Patel","mobile":"9811000002"}]})";
// The sales are told apart by bill number in the button's name but by "id" in the request to
// delete, so the test can tell whether the right row was pressed.
const QByteArray sales = R"({"success":true,"data":[
    {"id":11,"billno":"AB12","user_name":"Aarav Sharma","user_mobile":"9811000001","amount":2500},
    {"id":"12","billno":"xaby","user_name":"Priya","user_mobile":"9822000004","amount":"1250.50"}],
    "summary":{"total_sales":"3750.5"}})";

// A page may hold several item views, such as cards and a table, with one on show for the width.
// Returns the first visible one, or null, which the caller has to check.
QAbstractItemView* shownView(QWidget* page) {
    for (QAbstractItemView* view : page->findChildren<QAbstractItemView*>())
        if (view->isVisible())
            return view;
    return nullptr;
}

// The accessible children of the view's items that are push buttons, by name.
QHash<QString, QAccessibleInterface*> buttonsOf(QAbstractItemView* view) {
    // Keyed by name, so two buttons with the same name would collapse into one entry and the
    // comparison with the expected names would fail.
    QHash<QString, QAccessibleInterface*> found;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
    // Goes two levels down: the view's children are its items, and a painted button is a child of
    // its item. Either level may return null, so both are checked before use.
    for (int i = 0; i < table->childCount(); ++i) {
        QAccessibleInterface* item = table->child(i);
        if (!item)
            continue;
        for (int j = 0; j < item->childCount(); ++j) {
            QAccessibleInterface* child = item->child(j);
            if (child && child->role() == QAccessible::Button)
                found.insert(child->text(QAccessible::Name), child);
        }
    }
    return found;
}

} // namespace

// Each test has its own server and app, the server declared first so that it outlives the screens.
class RowButtonsTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aPaintedButtonIsNamedAndPressesLikeAClick_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("names"); // every button on the view, in no order
        QTest::addColumn<QString>("pressed");   // the one pressed
        QTest::addColumn<QString>("effect");    // the purchase form's customer id, or the sale deleted
        // In the order of the answer, so that customers[2] is the one with id 3. The comparison
        // itself sorts the names.
        const QStringList customers{"Add Purchase, Aarav Sharma", "Add Purchase, Unknown",
                                    "Add Purchase, RAMESH Kumar"};
        // Cards and table are painted separately, so every screen appears at both widths, with a
        // different button pressed and its own id expected.
        QTest::newRow("customer list, cards") << "all users" << 600 << customers << customers[2] << "3";
        QTest::newRow("customer list, table") << "all users" << 1280 << customers << customers[0] << "1";
        const QStringList sales{"Delete Purchase, Bill No AB12", "Delete Purchase, Bill No xaby"};
        QTest::newRow("sales history, cards") << "history" << 600 << sales << sales[1] << "12";
        QTest::newRow("sales history, table") << "history" << 1280 << sales << sales[0] << "11";
        // A closed card shows no button; the test opens the second one.
        QTest::newRow("customer wallet, open card")
            << "wallet" << 600 << QStringList{"Purchase, Diya Patel"} << "Purchase, Diya Patel"
            << "12";
        // In the table both users' buttons are there from the start; nothing has to be opened
        // first.
        QTest::newRow("customer wallet, table")
            << "wallet" << 1280 << QStringList{"Purchase, aarav sharma", "Purchase, Diya Patel"}
            << "Purchase, aarav sharma"
            << "11";
    }
    void aPaintedButtonIsNamedAndPressesLikeAClick() {
        QFETCH(QString, screen);
        QFETCH(int, width);
        QFETCH(QStringList, names);
        QFETCH(QString, pressed);
        QFETCH(QString, effect);
        ScriptedServer server;
        server.answer(allUsersPath, allUsers);
        server.answer(walletUsersPath, walletUsers);
        server.answer(historyPath, sales);
        server.answer(deletePath, R"({"success":true,"message":"Deleted successfully"})");
        AppFixture app(server.baseUrl(), {width, 800});
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("41"));
        QWidget* page = nullptr;
        if (screen == QStringLiteral("all users")) {
            auto* users = app.open<AllUser>();
            QVERIFY(app.waitFor([&] { return !users->state().loading(); }));
            // These digits begin each of the three mobiles, so the search keeps all rows,
            // including the one without a name.
            QTest::keyClicks(users->searchField(), QStringLiteral("981100"));
            page = users;
        } else if (screen == QStringLiteral("wallet")) {
            auto* wallet = app.open<Our_Users>();
            QVERIFY(app.waitFor([&] { return !wallet->state().loading(); }));
            page = wallet;
        } else {
            auto* history = app.open<OurPurchase>();
            QVERIFY(app.waitFor([&] { return !history->state().loading(); }));
            page = history;
        }
        // Lets pending layout and painting events run, so that the right view is visible and its
        // items have their places before they are walked.
        QApplication::processEvents();
        QAbstractItemView* view = shownView(page);
        QVERIFY(view);
        if (screen == QStringLiteral("wallet") && width < 800) {
            // A closed card says it opens, and opens through its action, as Enter or a click opens it.
            QVERIFY(buttonsOf(view).isEmpty());
            // Index 1 is the second user, Diya Patel. The first card stays closed, which is why
            // only one button is expected afterwards.
            QAccessibleInterface* card = QAccessible::queryAccessibleInterface(view)->child(1);
            QVERIFY(card);
            QCOMPARE(card->text(QAccessible::Name), QStringLiteral("Diya Patel, 9811000002"));
            QVERIFY(card->state().expandable && card->state().collapsed && !card->state().expanded);
            QVERIFY(card->actionInterface());
            QCOMPARE(card->actionInterface()->actionNames(), QStringList{QStringLiteral("Expand")});
            card->actionInterface()->doAction(QStringLiteral("Expand"));
            QApplication::processEvents();
            // The state is read again through the same interface: opening a card must not
            // invalidate it, and the action on offer has to change with the state.
            QVERIFY(card->state().expanded && !card->state().collapsed);
            QCOMPARE(card->actionInterface()->actionNames(), QStringList{QStringLiteral("Collapse")});
            QCOMPARE(card->childCount(), 1);
        }

        // Collected only now, because opening the card above is what brings its button into being.
        const QHash<QString, QAccessibleInterface*> buttons = buttonsOf(view);
        QStringList found = buttons.keys();
        // A QHash returns its keys in no fixed order, so both lists are sorted before they are
        // compared.
        found.sort();
        names.sort();
        QCOMPARE(found, names);
        // Cannot be null here: the pressed name is one of the expected names, and those were just
        // found to match.
        QAccessibleInterface* button = buttons.value(pressed);
        QVERIFY(button->parent());
        // The way up has to agree with the way down, since a screen reader moves in both
        // directions. Each item has one button, at index 0.
        QCOMPARE(button->parent()->indexOfChild(button), 0);
        // A button whose rectangle lay outside its item would send a pointer or magnifier to the
        // wrong place.
        QVERIFY(button->parent()->rect().contains(button->rect()));
        QVERIFY(!button->state().invisible);
        QAccessibleActionInterface* actions = button->actionInterface();
        QVERIFY(actions);
        QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});

        // Has to be set before the press, so that a question raised by it, such as whether to
        // delete, finds its answer waiting.
        app.context().dialogs().setNextAnswer(QDialog::Accepted);
        actions->doAction(QAccessibleActionInterface::pressAction());
        if (screen == QStringLiteral("history")) {
            // The deletion goes through the server, so the test waits for the message. The request
            // is then sure to be there, and holds the id as text even where the list gave a
            // number.
            QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty(); }));
            QCOMPARE(app.snacks, QStringList{QStringLiteral("Deleted successfully")});
            QCOMPARE(server.requests(deletePath)[0].fields(),
                     (QList<std::pair<QString, QString>>{{QStringLiteral("id"), effect}}));
        } else {
            // The purchase form must be on top as soon as the press returns; there is no wait. The
            // cast gives null for any other screen, which the next line catches.
            auto* purchase = qobject_cast<UserPurchase*>(app.context().navigator().top());
            QVERIFY(purchase);
            QCOMPARE(purchase->state().userId(), effect);
        }
    }

    // After the list changes under it, the view's children describe the new rows: nothing stale
    // is pressed.
    void aSearchRenumbersTheButtons() {
        ScriptedServer server;
        server.answer(allUsersPath, allUsers);
        AppFixture app(server.baseUrl(), {600, 800});
        auto* page = app.open<AllUser>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        QTest::keyClicks(page->searchField(), QStringLiteral("981100"));
        QApplication::processEvents();
        QAccessibleInterface* before =
            buttonsOf(page->cards()).value(QStringLiteral("Add Purchase, Aarav Sharma"));
        QVERIFY(before);
        // The id is kept instead of the pointer, because the search may delete the interface and
        // the pointer must not be used after that. Looking up the id then gives null.
        const QAccessible::Id id = QAccessible::uniqueId(before);
        // setText() replaces the digits typed before, where key clicks would add to them. The
        // lower-case word still finds "RAMESH Kumar", who moves from row 2 to row 0.
        page->searchField()->setText(QStringLiteral("ramesh"));
        QApplication::processEvents();
        QVERIFY(!QAccessible::accessibleInterface(id)); // dropped, not left to press another row
        QCOMPARE(buttonsOf(page->cards()).keys(), QStringList{QStringLiteral("Add Purchase, RAMESH Kumar")});
        // Fetched anew from the view: index 0 was Aarav Sharma before the search and must now
        // describe the remaining customer.
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(page->cards())->child(0);
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(item->text(QAccessible::Name), QStringLiteral("RAMESH Kumar"));
    }
};

// The generated moc code is included after the class because the class is defined in this source
// file and has no header.
QTEST_MAIN(RowButtonsTests)
#include "row_buttons_tests.moc"
