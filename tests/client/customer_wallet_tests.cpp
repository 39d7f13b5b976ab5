// The customer wallet: search, amounts in cards and table, reload, layouts, and the purchase page.
#include "app_fixture.h"
#include "platform/pickers.h"
#include "screens/sales/user_purchase.h"
#include "screens/wallet/our_users.h"
#include "scripted_server.h"
#include "shell/navigator.h"
#include "widgets/pull_refresh.h"
#include "widgets/record_table_model.h"

#include <QDir>
#include <QFile>
#include <QListView>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The same path scripts the server's answers and counts the requests it received, so it has to
// match the path the page asks for exactly.
const QString usersPath = QStringLiteral("/API/franchise_all_user.php");

// Four customers with deliberately uneven field types: amounts as numbers, as text, as an object,
// null or absent, ids as number and as text, one mobile as a number, and one customer without a
// username. The order matters too, since the tests address rows 0 to 3 by position and expect the
// search results in this order.
const QByteArray users = R"({"success":true,"users":[
  {"user_id":11,"username":"aarav sharma","mobile":"9811000001","purchase_amount":1500,"receive_amount":"30.5",
   "wallet":{"available_amount":20.25}},
  {"user_id":12,"username":"Diya Patel","mobile":"9811000002","purchase_amount":"12.5x","receive_amount":null},
  {"user_id":"13","mobile":9822001234,"purchase_amount":{"a":1},"wallet":null},
  {"user_id":14,"username":"ÉLODIE Ärzt","mobile":"7000011000","purchase_amount":-5,"receive_amount":1e3,
   "wallet":{"available_amount":"7"}}
]})";

// Reads column 0 of the table's model, not what is painted, so it works whichever layout is on
// screen. The cast is unchecked: the page's table must keep a RecordTableModel.
QStringList names(Our_Users* page) {
    QStringList shown;
    const auto* model = static_cast<const RecordTableModel*>(page->table().model());
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->index(row, 0).data().toString();
    return shown;
}

// Reads the name, the mobile and the three amounts as display text. The ACTIONS column is left
// out.
QStringList tableRow(Our_Users* page, int row) {
    QStringList cells;
    for (int column = 0; column < 5; ++column)
        cells << page->table().model()->index(row, column).data().toString();
    return cells;
}

// Enough customers to fill the wide table past its height: "Customer 00" to "Customer 39".
QByteArray manyUsers() {
    QByteArray list;
    // For i = 7 this yields user_id 107, "Customer 07", mobile 9800000007 and purchase_amount 107.
    // The first entry gets no leading comma, which keeps the array valid JSON. The two-digit
    // padding makes "customer 0" match exactly 00 to 09, and the search counts below depend on
    // that.
    for (int i = 0; i < 40; ++i)
        list += QStringLiteral(R"(%1{"user_id":%2,"username":"Customer %3","mobile":"98000000%3",)"
                               R"("purchase_amount":%2,"receive_amount":1,"wallet":{"available_amount":2}})")
                    .arg(i ? QStringLiteral(",") : QString())
                    .arg(i + 100)
                    .arg(i, 2, 10, QLatin1Char('0'))
                    .toUtf8();
    return R"({"success":true,"users":[)" + list + "]}";
}

// What the window shows of `widget` now, and what painting that part of the window afresh shows.
QImage shown(QWidget* widget) {
    // Grabs the pixels from the screen, so remains of an earlier paint would be in the image. The
    // area is in window coordinates because the grab is made relative to the window's id.
    QWidget* window = widget->window();
    const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return window->screen()
        ->grabWindow(window->winId(), area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}
QImage afresh(QWidget* widget) {
    // Renders the same area into a new pixmap instead of reading the screen. Both functions
    // convert to RGB32, so a comparison of the two images turns on their pixels and not on their
    // formats.
    QWidget* window = widget->window();
    return window->grab(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// What the event loop does after a keystroke: posted events, zero timers, the window's repaint.
void letItPaint() {
    // One pass may not be enough: handling an event can post further ones, such as a layout change
    // that then asks for a repaint.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Sets up one server and one app per test. The list must be scripted and the session filled before
// open(), because opening the page sends the request that uses both.
struct WalletScreen {
    explicit WalletScreen(int width = 1280, const QByteArray& answer = users) {
        server.answer(usersPath, answer);
        app = std::make_unique<AppFixture>(server.baseUrl(), QSize(width, 800));
        // This id is what the page sends as franchise_id; amountsInCardsAndTable checks for the
        // same "41".
        app->context().session().write(QStringLiteral("user_id"), QStringLiteral("41"));
    }
    // Returns the page once its load has ended, with success or failure, or null when the wait
    // runs out. Callers therefore check the pointer before they use it.
    Our_Users* open() {
        auto* page = app->open<Our_Users>();
        return app->waitFor([&] { return !page->state().loading(); }) ? page : nullptr;
    }
    // Declared before the app so that it is destroyed after it: members go in reverse order, and
    // the app still has the server to talk to while it closes.
    ScriptedServer server;
    std::unique_ptr<AppFixture> app;
};

} // namespace

// Each private slot is a test, and a slot ending in _data supplies the rows for the test of the
// same name. Every test builds its own server and app, so no search text, layout or request count
// carries over from one to the next.
class CustomerWalletTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void search_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        // Server order, with "Unknown" standing in for the customer who has no username.
        const QStringList everyone = {"aarav sharma", "Diya Patel", "Unknown", "ÉLODIE Ärzt"};
        QTest::newRow("empty") << QString() << everyone;
        QTest::newRow("capitals find lower case") << QStringLiteral("AARAV") << QStringList{"aarav sharma"};
        // Case must be ignored outside ASCII as well, for both É and Ä.
        QTest::newRow("lower case finds capitals")
            << QStringLiteral("élodie ä") << QStringList{"ÉLODIE Ärzt"};
        // Ä does not count as a, so "ÉLODIE Ärzt" is not found here.
        QTest::newRow("part of a name") << QStringLiteral("a") << QStringList{"aarav sharma", "Diya Patel"};
        // Only 7000011000 contains 0011, and it does so in the middle.
        QTest::newRow("mobile anywhere") << QStringLiteral("0011") << QStringList{"ÉLODIE Ärzt"};
        // This mobile arrives as a JSON number, 9822001234, and must still be searched as text.
        QTest::newRow("numeric mobile") << QStringLiteral("2200") << QStringList{"Unknown"};
        QTest::newRow("mobile prefix")
            << QStringLiteral("98110") << QStringList{"aarav sharma", "Diya Patel"};
        QTest::newRow("nobody") << QStringLiteral("zzz") << QStringList{};
        // The search text is not trimmed: a single blank finds the three names that contain one
        // and leaves out "Unknown".
        QTest::newRow("blank is a character")
            << QStringLiteral(" ") << QStringList{"aarav sharma", "Diya Patel", "ÉLODIE Ärzt"};
    }
    // A shop's user folder can hold blanks and letters outside ASCII ("C:\\Users\\Śrī Gaṇeś
    // Stores\\Documents" on Windows): the export lands there whole, names and all.
    void exportIntoAFolderWithBlanksAndAccents() {
        WalletScreen screen;
        Our_Users* page = screen.open();
        QVERIFY(page);
        // The folder is removed with everything in it when this object goes out of scope, so the
        // file has to be read before the test ends.
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("Śrī Gaṇeś Stores/Documents"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/sales.csv");
        // Names the file the next save request will get, so it has to be set before the shortcut
        // is pressed.
        screen.app->context().pickers().setNextSaveFile(path);
        // The count is taken before the key press, so a message already on show cannot end the
        // wait early. The new message only says the export has finished; the file's contents
        // decide the test.
        const qsizetype before = screen.app->snacks.size();
        QTest::keySequence(page->window(), QKeySequence(Qt::CTRL | Qt::Key_E));
        QVERIFY(screen.app->waitFor([&] { return screen.app->snacks.size() > before; }));
        QFile saved(path);
        QVERIFY2(saved.open(QIODevice::ReadOnly), qPrintable(path));
        const QString text = QString::fromUtf8(saved.readAll());
        QVERIFY2(text.contains(QStringLiteral("ÉLODIE Ärzt")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("aarav sharma")));
    }

    void search() {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        WalletScreen screen;
        Our_Users* page = screen.open();
        QVERIFY(page);
        QLineEdit* field = find::field(page, QStringLiteral("Search by name or mobile..."));
        QVERIFY(field);
        field->setText(text);
        QCOMPARE(names(page), found);
        // The compact layout shows the same customers as cards, and says when there are none.
        screen.app->resize(600);
        // The cards' model is compared by count only, since the names were already checked through
        // the table's model.
        QCOMPARE(page->list().model()->rowCount(), found.size());
        QCOMPARE(find::shows(page, QStringLiteral("No Users Found")), found.isEmpty());
        field->clear();
        QCOMPARE(page->list().model()->rowCount(), 4);
    }

    // After each search the table on screen is what painting it afresh shows: the rows found, the
    // columns narrower beside the scroll bar and wider without it, the scroll bar as it comes and goes.
    void searchesPaintWhatTheyShow_data() {
        QTest::addColumn<QStringList>("searches");
        QTest::addColumn<QList<int>>("found");
        QTest::newRow("nobody, then everyone again") << QStringList{"zzz", ""} << QList<int>{0, 40};
        // "customer 1" finds Customer 10 to 19, ten rows that fit without scrolling.
        QTest::newRow("a few without the scroll bar, then everyone")
            << QStringList{"customer 1", ""} << QList<int>{10, 40};
        // Passes through counts that stay equal, shrink and grow again, so the scroll bar goes
        // away at 40 to 10 and returns at 10 to 40.
        QTest::newRow("narrowing, then widening by steps")
            << QStringList{"c", "customer", "customer 0", "customer 03", "customer 0", "customer", ""}
            << QList<int>{40, 40, 10, 1, 10, 40, 40};
        QTest::newRow("by mobile, then nobody, then a few")
            << QStringList{"9800000002", "zzz", "customer 2"} << QList<int>{1, 0, 10};
    }
    void searchesPaintWhatTheyShow() {
        QFETCH(QStringList, searches);
        QFETCH(QList<int>, found);
        WalletScreen screen(1280, manyUsers());
        Our_Users* page = screen.open();
        QVERIFY(page);
        QLineEdit* field = find::field(page, QStringLiteral("Search by name or mobile..."));
        // The page's first paint must be finished before the comparison below, which sets the
        // starting point for the steps.
        letItPaint();
        QVERIFY(page->table().verticalScrollBar()->isVisible());
        QCOMPARE(shown(&page->table()), afresh(&page->table()));
        for (int step = 0; step < searches.size(); ++step) {
            field->setText(searches[step]);
            letItPaint();
            QCOMPARE(page->table().model()->rowCount(), found[step]);
            // The steps find 0, 1, 10 or 40 rows, so 12 only has to separate ten rows, which fit,
            // from forty, which don't. A taller row or a smaller window could upset this.
            QCOMPARE(page->table().verticalScrollBar()->isVisible(), found[step] > 12);
            // The message carries the search text, which tells which step painted wrongly.
            QVERIFY2(shown(&page->table()) == afresh(&page->table()), qPrintable(searches[step]));
        }
    }

    // Cards read amounts as numbers with two decimals; the table shows them as received.
    void amountsInCardsAndTable() {
        WalletScreen screen;
        Our_Users* page = screen.open();
        QVERIFY(page);
        QCOMPARE(tableRow(page, 0), (QStringList{"aarav sharma", "9811000001", "1500", "30.5", "20.25"}));
        // Text that isn't a number stays as it came, while a null amount and an absent wallet both
        // become "0".
        QCOMPARE(tableRow(page, 1), (QStringList{"Diya Patel", "9811000002", "12.5x", "0", "0"}));
        // An object is shown as compact JSON.
        QCOMPARE(tableRow(page, 2), (QStringList{"Unknown", "9822001234", R"({"a":1})", "0", "0"}));
        // 1e3 is written out as 1000.
        QCOMPARE(tableRow(page, 3), (QStringList{"ÉLODIE Ärzt", "7000011000", "-5", "1000", "7"}));
        const auto* model = static_cast<const RecordTableModel*>(page->table().model());
        QCOMPARE(CustomerCardDelegate::amountTexts(model->record(0)),
                 (QStringList{"1500.00", "30.50", "20.25"}));
        // "12.5x" counts as 0.00 and not as 12.50: the whole text has to be a number.
        QCOMPARE(CustomerCardDelegate::amountTexts(model->record(1)), (QStringList{"0.00", "0.00", "0.00"}));
        QCOMPARE(CustomerCardDelegate::amountTexts(model->record(2)), (QStringList{"0.00", "0.00", "0.00"}));
        QCOMPARE(CustomerCardDelegate::amountTexts(model->record(3)),
                 (QStringList{"-5.00", "1000.00", "7.00"}));
        QCOMPARE(screen.server.requests(usersPath).value(0).body, QByteArray(R"({"franchise_id":"41"})"));
    }

    // Pulling the list down reloads everyone even while the search field still holds text.
    void reloadShowsEveryone() {
        WalletScreen screen(600);
        Our_Users* page = screen.open();
        QVERIFY(page);
        QLineEdit* field = find::field(page, QStringLiteral("Search by name or mobile..."));
        field->setText(QStringLiteral("diya"));
        QCOMPARE(page->list().model()->rowCount(), 1);
        page->refresher().trigger();
        // Both conditions are needed. The opening load was request one, so a count of 2 shows that
        // the reload reached the server, but its answer is in the list only once refreshing has
        // ended.
        QVERIFY(screen.app->waitFor(
            [&] { return screen.server.count(usersPath) == 2 && !page->refresher().refreshing(); }));
        // The text stays in the field although it no longer filters the list.
        QCOMPARE(field->text(), QStringLiteral("diya"));
        QCOMPARE(page->list().model()->rowCount(), 4);
    }

    // F5 reloads as pulling does, in the wide layout too, and while nobody is found.
    void f5Reloads_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("search");
        QTest::newRow("table") << 1280 << QString();
        QTest::newRow("cards") << 600 << QString();
        QTest::newRow("nobody found") << 600 << QStringLiteral("zzz");
    }
    void f5Reloads() {
        QFETCH(int, width);
        QFETCH(QString, search);
        WalletScreen screen(width);
        Our_Users* page = screen.open();
        QVERIFY(page);
        QLineEdit* field = find::field(page, QStringLiteral("Search by name or mobile..."));
        field->setText(search);
        // The key goes to the search field, so the shortcut has to work while the user is typing
        // there.
        QTest::keyClick(field, Qt::Key_F5);
        QVERIFY(screen.app->waitFor(
            [&] { return screen.server.count(usersPath) == 2 && !page->refresher().refreshing(); }));
        // A reload shows everyone, whatever the field holds.
        QAbstractItemModel* shown = width > 800 ? page->table().model() : page->list().model();
        QCOMPARE(shown->rowCount(), 4);
    }

    // A failed reload keeps the list; a failed first load shows "No Users Found".
    void failedLoads() {
        WalletScreen screen(600);
        // This answer queues behind the good list scripted by the constructor: the first load gets
        // four customers, and the loads after it get the 502.
        screen.server.answer(usersPath, ScriptedServer::Answer{"<html>down</html>", "text/html", 502});
        Our_Users* page = screen.open();
        QVERIFY(page);
        QCOMPARE(page->list().model()->rowCount(), 4);
        page->refresher().trigger();
        QVERIFY(screen.app->waitFor(
            [&] { return screen.server.count(usersPath) == 2 && !page->refresher().refreshing(); }));
        QCOMPARE(page->list().model()->rowCount(), 4);
        QVERIFY(screen.app->logged(QStringLiteral("API Error: ")));
        // Opens a second page on top of the first. It has no earlier list to keep, so its failed
        // load leaves it empty.
        QVERIFY(screen.open());
        QVERIFY(find::shows(screen.app->context().navigator().top(), QStringLiteral("No Users Found")));
    }

    void layoutsKeepTheSearch() {
        // 801 is the narrowest width with the table and 800 the widest with the cards, so the test
        // crosses the boundary by one pixel each way.
        WalletScreen screen(801);
        Our_Users* page = screen.open();
        QVERIFY(page);
        QVERIFY(find::label(page, QStringLiteral("Our Party Users")));
        QVERIFY(page->table().isVisibleTo(page));
        QLineEdit* field = find::field(page, QStringLiteral("Search by name or mobile..."));
        QCOMPARE(field->width(), 400);
        field->setText(QStringLiteral("patel"));
        screen.app->resize(800);
        QVERIFY(find::label(page, QStringLiteral("Our Users")));
        QVERIFY(!find::label(page, QStringLiteral("Our Party Users")));
        QVERIFY(page->list().isVisibleTo(page));
        // The field is looked up again after the resize, so this holds whether the layout keeps
        // the same widget or builds another.
        QCOMPARE(find::field(page, QStringLiteral("Search by name or mobile..."))->text(),
                 QStringLiteral("patel"));
        QCOMPARE(page->list().model()->rowCount(), 1);
        screen.app->resize(801);
        QCOMPARE(names(page), QStringList{"Diya Patel"});
    }

    // "Purchase" opens the purchase page on top with the customer's id, name and mobile, from the
    // table's button and from an opened card.
    void purchaseOpensTheForm_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("table") << 1280;
        QTest::newRow("card") << 600;
    }
    void purchaseOpensTheForm() {
        QFETCH(int, width);
        WalletScreen screen(width);
        Our_Users* page = screen.open();
        QVERIFY(page);
        // Leaves only customer 13, who is row 0 of the result but position 2 in the full list.
        find::field(page, QStringLiteral("Search by name or mobile..."))->setText(QStringLiteral("2200"));
        if (width > 800) {
            QVERIFY(clickCell(&page->table(), 0, QStringLiteral("ACTIONS")));
        } else {
            QListView& list = page->list();
            const QModelIndex index = list.model()->index(0, 0);
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                              list.visualRect(index).topLeft() + QPoint(40, 30));
            // An opened card is known by its position in the full list, hence 2, although the
            // click landed on row 0 of the filtered one.
            QVERIFY(page->cards().expanded(2));
            // Lets the list take in the opened card's new height. The button's place is worked out
            // from visualRect, which must be asked for again after this.
            QApplication::processEvents();
            const QRect button = page->cards().purchaseButtonRect(list.visualRect(index));
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, button.center());
        }
        auto* purchase = qobject_cast<UserPurchase*>(screen.app->context().navigator().top());
        QVERIFY(purchase);
        // The wallet page stays underneath, so the stack holds two pages.
        QCOMPARE(screen.app->context().navigator().depth(), 2);
        QCOMPARE(purchase->state().userId(), QStringLiteral("13"));
        // The missing name is passed on empty; the "Unknown" shown in the list is for display
        // only.
        QCOMPARE(purchase->state().name(), QString());
        QCOMPARE(purchase->state().mobile(), QStringLiteral("9822001234"));
    }

    // Builds the server and app by hand because WalletScreen::open() waits for loading to end, and
    // here the page must be left before the answer comes.
    void aLateAnswerIsDropped() {
        ScriptedServer server;
        server.answer(usersPath, {users, "application/json", 200, true});
        AppFixture app(server.baseUrl());
        app.open<Our_Users>();
        // The request must have reached the server first, otherwise there would be no answer in
        // flight when the page is left.
        QVERIFY(app.waitFor([&] { return server.count(usersPath) == 1; }));
        QVERIFY(app.leaveWithAnswerInFlight(server, usersPath));
        QCOMPARE(server.count(usersPath), 1);
    }
};

// Provides main() with an application object and runs the slots above. The class is declared in a
// .cpp file, so its moc output has to be included after it.
QTEST_MAIN(CustomerWalletTests)
#include "customer_wallet_tests.moc"
