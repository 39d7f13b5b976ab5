// The customer wallet: search, amounts in cards and table, reload, layouts, and the purchase page.
#include "app_fixture.h"
#include "screens/sales/user_purchase.h"
#include "screens/wallet/our_users.h"
#include "scripted_server.h"
#include "shell/navigator.h"
#include "widgets/pull_refresh.h"
#include "widgets/record_table_model.h"

#include <QListView>
#include <QTableView>
#include <QTest>

namespace {

const QString usersPath = QStringLiteral("/API/franchise_all_user.php");

const QByteArray users = R"({"success":true,"users":[
  {"user_id":11,"username":"aarav sharma","mobile":"9811000001","purchase_amount":1500,"receive_amount":"30.5",
   "wallet":{"available_amount":20.25}},
  {"user_id":12,"username":"Diya Patel","mobile":"9811000002","purchase_amount":"12.5x","receive_amount":null},
  {"user_id":"13","mobile":9822001234,"purchase_amount":{"a":1},"wallet":null},
  {"user_id":14,"username":"ÉLODIE Ärzt","mobile":"7000011000","purchase_amount":-5,"receive_amount":1e3,
   "wallet":{"available_amount":"7"}}
]})";

QStringList names(Our_Users* page) {
    QStringList shown;
    const auto* model = static_cast<const RecordTableModel*>(page->table().model());
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->index(row, 0).data().toString();
    return shown;
}

QStringList tableRow(Our_Users* page, int row) {
    QStringList cells;
    for (int column = 0; column < 5; ++column)
        cells << page->table().model()->index(row, column).data().toString();
    return cells;
}

struct WalletScreen {
    explicit WalletScreen(int width = 1280) {
        server.answer(usersPath, users);
        app = std::make_unique<AppFixture>(server.baseUrl(), QSize(width, 800));
        app->context().session().write(QStringLiteral("user_id"), QStringLiteral("41"));
    }
    Our_Users* open() {
        auto* page = app->open<Our_Users>();
        return app->waitFor([&] { return !page->state().loading(); }) ? page : nullptr;
    }
    ScriptedServer server;
    std::unique_ptr<AppFixture> app;
};

} // namespace

class CustomerWalletTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void search_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        const QStringList everyone = {"aarav sharma", "Diya Patel", "Unknown", "ÉLODIE Ärzt"};
        QTest::newRow("empty") << QString() << everyone;
        QTest::newRow("capitals find lower case") << QStringLiteral("AARAV") << QStringList{"aarav sharma"};
        QTest::newRow("lower case finds capitals")
            << QStringLiteral("élodie ä") << QStringList{"ÉLODIE Ärzt"};
        QTest::newRow("part of a name") << QStringLiteral("a") << QStringList{"aarav sharma", "Diya Patel"};
        QTest::newRow("mobile anywhere") << QStringLiteral("0011") << QStringList{"ÉLODIE Ärzt"};
        QTest::newRow("numeric mobile") << QStringLiteral("2200") << QStringList{"Unknown"};
        QTest::newRow("mobile prefix")
            << QStringLiteral("98110") << QStringList{"aarav sharma", "Diya Patel"};
        QTest::newRow("nobody") << QStringLiteral("zzz") << QStringList{};
        QTest::newRow("blank is a character")
            << QStringLiteral(" ") << QStringList{"aarav sharma", "Diya Patel", "ÉLODIE Ärzt"};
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
        QCOMPARE(page->list().model()->rowCount(), found.size());
        QCOMPARE(find::shows(page, QStringLiteral("No Users Found")), found.isEmpty());
        field->clear();
        QCOMPARE(page->list().model()->rowCount(), 4);
    }

    // Cards read amounts as numbers with two decimals; the table shows them as received.
    void amountsInCardsAndTable() {
        WalletScreen screen;
        Our_Users* page = screen.open();
        QVERIFY(page);
        QCOMPARE(tableRow(page, 0), (QStringList{"aarav sharma", "9811000001", "1500", "30.5", "20.25"}));
        QCOMPARE(tableRow(page, 1), (QStringList{"Diya Patel", "9811000002", "12.5x", "0", "0"}));
        QCOMPARE(tableRow(page, 2), (QStringList{"Unknown", "9822001234", R"({"a":1})", "0", "0"}));
        QCOMPARE(tableRow(page, 3), (QStringList{"ÉLODIE Ärzt", "7000011000", "-5", "1000", "7"}));
        const auto* model = static_cast<const RecordTableModel*>(page->table().model());
        QCOMPARE(CustomerCardDelegate::amountTexts(model->record(0)),
                 (QStringList{"1500.00", "30.50", "20.25"}));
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
        QVERIFY(screen.app->waitFor(
            [&] { return screen.server.count(usersPath) == 2 && !page->refresher().refreshing(); }));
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
        screen.server.answer(usersPath, ScriptedServer::Answer{"<html>down</html>", "text/html", 502});
        Our_Users* page = screen.open();
        QVERIFY(page);
        QCOMPARE(page->list().model()->rowCount(), 4);
        page->refresher().trigger();
        QVERIFY(screen.app->waitFor(
            [&] { return screen.server.count(usersPath) == 2 && !page->refresher().refreshing(); }));
        QCOMPARE(page->list().model()->rowCount(), 4);
        QVERIFY(screen.app->logged(QStringLiteral("API Error: ")));
        QVERIFY(screen.open());
        QVERIFY(find::shows(screen.app->context().navigator().top(), QStringLiteral("No Users Found")));
    }

    void layoutsKeepTheSearch() {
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
        find::field(page, QStringLiteral("Search by name or mobile..."))->setText(QStringLiteral("2200"));
        if (width > 800) {
            QVERIFY(clickCell(&page->table(), 0, QStringLiteral("ACTIONS")));
        } else {
            QListView& list = page->list();
            const QModelIndex index = list.model()->index(0, 0);
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                              list.visualRect(index).topLeft() + QPoint(40, 30));
            QVERIFY(page->cards().expanded(2));
            QApplication::processEvents();
            const QRect button = page->cards().purchaseButtonRect(list.visualRect(index));
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, button.center());
        }
        auto* purchase = qobject_cast<UserPurchase*>(screen.app->context().navigator().top());
        QVERIFY(purchase);
        QCOMPARE(screen.app->context().navigator().depth(), 2);
        QCOMPARE(purchase->state().userId(), QStringLiteral("13"));
        QCOMPARE(purchase->state().name(), QString());
        QCOMPARE(purchase->state().mobile(), QStringLiteral("9822001234"));
    }

    void aLateAnswerIsDropped() {
        ScriptedServer server;
        server.answer(usersPath, {users, "application/json", 200, true});
        AppFixture app(server.baseUrl());
        app.open<Our_Users>();
        QVERIFY(app.waitFor([&] { return server.count(usersPath) == 1; }));
        QVERIFY(app.leaveWithAnswerInFlight(server, usersPath));
        QCOMPARE(server.count(usersPath), 1);
    }
};

QTEST_MAIN(CustomerWalletTests)
#include "customer_wallet_tests.moc"
