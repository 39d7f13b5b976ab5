/*
 * Opens the franchise dashboard inside a test application and checks its party status, navigation,
 * layout, About dialog, tiles and refresh indicator. Most tests talk to a scripted server in the
 * same process, while the demo test logs in against a running backend. The server has to exist
 * before the fixture, which takes its base URL. Session values and scripted answers must be in
 * place before the page opens, because opening it starts the status requests. Results arrive
 * through the event loop, so the tests poll with waitFor before they compare.
 */
#include "app_fixture.h"
#include "backend_process.h"
#include "platform/dialogs.h"
#include "screens/account/login.h"
#include "screens/home/franchise_dashboard.h"
#include "scripted_server.h"
#include "shell/navigator.h"
#include "shell/side_menu.h"
#include "shell/title_bar.h"
#include "widgets/pull_refresh.h"

#include <QDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace {
// The order is part of the contract: status() pairs answers[i] with statusPaths[i] and expects the
// requests to arrive in this sequence.
const QStringList statusPaths = {
    QStringLiteral("/API/fetch_general_commission.php"), QStringLiteral("/API/fetch_gold_commission.php"),
    QStringLiteral("/API/fetch_silver_commission.php"), QStringLiteral("/API/diamond_show.php")};

// Visibility is judged relative to the page, so a menu hidden by the current layout is skipped
// even though it remains a child. Returns null when no menu is showing, which the layout test
// relies on.
SideMenu* visibleMenu(QWidget* page) {
    for (SideMenu* menu : page->findChildren<SideMenu*>())
        if (menu->isVisibleTo(page))
            return menu;
    return nullptr;
}

bool titleBarShown(QWidget* page) {
    for (TitleBar* bar : page->findChildren<TitleBar*>())
        if (bar->isVisibleTo(page))
            return true;
    return false;
}
} // namespace

class DashboardTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A row holds one answer per entry of statusPaths, in that order, and the status the menu must
    // end on.
    void status_data() {
        QTest::addColumn<QByteArrayList>("answers");
        QTest::addColumn<QString>("status");
        const QByteArray no = R"({"success":false})";
        auto row = [&](const char* name, QByteArrayList answers, const char* status) {
            QTest::newRow(name) << answers << QString::fromLatin1(status);
        };
        row("all refused", {no, no, no, no}, "Deactive");
        // One positive answer is enough: the other three refuse and the party is still Active.
        row("general one-element list", {R"({"success":true,"general":[{"percent":5}]})", no, no, no},
            "Active");
        // The gold and silver answers also carry their value under the key "general". Non-empty
        // text counts as a commission, while empty text and an empty object do not, even with
        // success true.
        row("gold text", {no, R"({"success":true,"general":"5%"})", no, no}, "Active");
        row("silver empty text", {no, no, R"({"success":true,"general":""})", no}, "Deactive");
        row("silver empty object", {no, no, R"({"success":true,"general":{}})", no}, "Deactive");
        // Content alone does not count. success must be the JSON boolean true, so neither a
        // missing flag nor the text "true" makes the list [1] valid.
        row("general without success", {R"({"general":[1]})", no, no, no}, "Deactive");
        row("general success as text", {R"({"success":"true","general":[1]})", no, no, no}, "Deactive");
        // The diamond answer follows looser rules. It may be a bare list, and an object with just
        // success true is Active, but an empty data list or a null diamond is not. A plain number
        // is Deactive.
        row("diamond empty list", {no, no, no, "[]"}, "Deactive");
        row("diamond list", {no, no, no, R"([{"percent":2}])"}, "Active");
        row("diamond bare success", {no, no, no, R"({"success":true})"}, "Active");
        row("diamond empty data list", {no, no, no, R"({"success":true,"data":[]})"}, "Deactive");
        row("diamond null diamond", {no, no, no, R"({"success":true,"diamond":null})"}, "Deactive");
        row("diamond empty object and text", {no, no, no, R"({"success":true,"data":{},"general":""})"},
            "Active");
        row("diamond number", {no, no, no, "5"}, "Deactive");
        // The general answer would give Active by itself, yet one unreadable answer turns the
        // result to Deactive. status() still expects four requests here, so the failure must not
        // cut the sequence short.
        row("one answer unreadable", {R"({"success":true,"general":[1]})", no, "<html>502</html>", no},
            "Deactive");
        row("diamond empty body", {R"({"success":true,"general":[1]})", no, no, ""}, "Deactive");
    }
    void status() {
        QFETCH(QByteArrayList, answers);
        QFETCH(QString, status);
        ScriptedServer server;
        // Answers are queued before the page opens, since the first status request may leave as
        // soon as it does.
        for (int i = 0; i < 4; ++i)
            server.answer(statusPaths[i], answers[i]);
        AppFixture app(server.baseUrl());
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("41"));
        auto* dashboard = app.open<Franchisedashboard>();
        SideMenu* menu = visibleMenu(dashboard);
        QVERIFY(menu);
        // Waiting for the end of "Loading..." rather than for the expected status lets the
        // comparison below report the wrong value instead of a bare timeout.
        QVERIFY(app.waitFor([&] { return menu->status() != QStringLiteral("Loading..."); }));
        QCOMPARE(menu->status(), status);
        QVERIFY(find::label(menu, QStringLiteral("Party Status: ") + status));

        // One after another, in order, each naming the party.
        const auto sent = server.requests();
        // Four requests are expected in every row, even where the first answer already decides the
        // status.
        QCOMPARE(sent.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(sent[i].path, statusPaths[i]);
            QCOMPARE(sent[i].fields(), (QList<std::pair<QString, QString>>{
                                           {QStringLiteral("franchise_id"), QStringLiteral("41")}}));
        }
        QCOMPARE(sent[3].method, QStringLiteral("GET"));
    }

    // Without a user_id in the session the request carries "N/A" as the party. value(0) yields an
    // empty default when nothing was sent, so a missing request fails the comparison instead of
    // indexing past the end.
    void statusNamesAnUnknownPartyNA() {
        ScriptedServer server;
        AppFixture app(server.baseUrl());
        auto* dashboard = app.open<Franchisedashboard>();
        QVERIFY(app.waitFor([&] { return visibleMenu(dashboard)->status() == QStringLiteral("Deactive"); }));
        QCOMPARE(server.requests().value(0).fields().value(0).second, QStringLiteral("N/A"));
    }

    void demoPartyIsActiveAndOtherPartyIsNot() {
        BackendProcess backend;
        AppFixture app(backend.baseUrl());
        auto* login = app.open<Login>();
        find::field(login, QStringLiteral("Mobile Number"))->setText(BackendProcess::demoMobile);
        find::field(login, QStringLiteral("Password"))->setText(BackendProcess::demoPassword);
        QTest::mouseClick(find::button(login, QStringLiteral("Login")), Qt::LeftButton);
        // The login is answered asynchronously, so the test waits until the page on top of the
        // navigator has become a dashboard.
        QVERIFY(
            app.waitFor([&] { return qobject_cast<Franchisedashboard*>(app.context().navigator().top()); }));
        auto* dashboard = app.context().navigator().top();
        QVERIFY(app.waitFor([&] { return visibleMenu(dashboard)->status() == QStringLiteral("Active"); }));

        // The first dashboard has already settled on Active, so a new one is opened to run the
        // check again for the changed user_id.
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("999999"));
        auto* other = app.open<Franchisedashboard>();
        QVERIFY(app.waitFor([&] { return visibleMenu(other)->status() == QStringLiteral("Deactive"); }));
    }

    void choosingTheCurrentEntryChangesNothing() {
        ScriptedServer server;
        AppFixture app(server.baseUrl());
        auto* dashboard = app.open<Franchisedashboard>();
        QTest::mouseClick(find::button(visibleMenu(dashboard), QStringLiteral("Dashboard")), Qt::LeftButton);
        // Pending events run first, so a navigation that was merely queued would show up in the
        // checks below. The same pointer rules out a replaced page, and depth 1 rules out a second
        // one.
        QApplication::processEvents();
        QCOMPARE(app.context().navigator().top(), dashboard);
        QCOMPARE(app.context().navigator().depth(), 1);
    }

    void logoutLeavesOnlyTheLoginPageAndTheSession() {
        ScriptedServer server;
        AppFixture app(server.baseUrl());
        SessionStore& session = app.context().session();
        session.write(QStringLiteral("user_id"), QStringLiteral("41"));
        session.write(QStringLiteral("role"), QStringLiteral("franchise"));
        app.open<Franchisedashboard>();
        // Pushed by hand to get a stack of two, so that logout has to clear the page underneath as
        // well as the one it was pressed on.
        auto* screen = new Franchisedashboard(app.context());
        app.context().navigator().push(screen);
        QApplication::processEvents();
        QCOMPARE(app.context().navigator().depth(), 2);
        QTest::mouseClick(find::button(visibleMenu(screen), QStringLiteral("Logout")), Qt::LeftButton);
        QVERIFY(qobject_cast<Login*>(app.context().navigator().top()));
        QCOMPARE(app.context().navigator().depth(), 1);
        // goBack() must refuse because no page lies beneath the login. The session values checked
        // afterwards survive the logout.
        QVERIFY(!app.context().navigator().goBack());
        QVERIFY(qobject_cast<Login*>(app.context().navigator().top()));
        QCOMPARE(session.read(QStringLiteral("user_id")), QStringLiteral("41"));
        QCOMPARE(session.read(QStringLiteral("role")), QStringLiteral("franchise"));
    }

    void aStatusAnswerAfterTheMenuClosedIsDropped() {
        ScriptedServer server;
        server.answer(statusPaths[0], {R"({"success":true,"general":[1]})", "application/json", 200, true});
        AppFixture app(server.baseUrl());
        app.open<Franchisedashboard>();
        // Leaving makes sense just after the first request has reached the server. The status
        // requests run one after another, so a count of 0 for the second path shows that the late
        // answer did not continue the chain.
        QVERIFY(app.waitFor([&] { return server.count(statusPaths[0]) == 1; }));
        QVERIFY(app.leaveWithAnswerInFlight(server, statusPaths[0]));
        QCOMPARE(server.count(statusPaths[1]), 0); // the check stopped with its menu
    }

    void layoutFollowsTheWidthLive() {
        ScriptedServer server;
        // 801 and 1920 are the first and last widths with the side menu. One pixel outside, at 800
        // and 1921, it must be gone.
        AppFixture app(server.baseUrl(), {801, 700});
        auto* dashboard = app.open<Franchisedashboard>();
        QVERIFY(visibleMenu(dashboard));
        QVERIFY(!titleBarShown(dashboard));
        // The tile pointers are collected once and used again after the resize, so the layout has
        // to move the existing tiles and not rebuild them.
        const auto tiles = dashboard->findChildren<DashboardTile*>();
        QCOMPARE(tiles.size(), 14);
        QCOMPARE(tiles[3]->geometry().top(), tiles[0]->geometry().top()); // four columns

        app.resize(800);
        QVERIFY(!visibleMenu(dashboard));
        QVERIFY(titleBarShown(dashboard));
        QVERIFY(find::label(dashboard, QStringLiteral("Dashboard")));
        // Tile 2 lies lower than tile 0 while tile 1 is level with it, which together means
        // exactly two columns.
        QVERIFY(tiles[2]->geometry().top() > tiles[0]->geometry().top()); // two columns
        QCOMPARE(tiles[1]->geometry().top(), tiles[0]->geometry().top());

        app.resize(1921);
        QVERIFY(!visibleMenu(dashboard));
        app.resize(1920);
        QVERIFY(visibleMenu(dashboard));
    }

    void aboutAtEveryWidth_data() {
        QTest::addColumn<int>("width");
        // The widths lie on both sides of the two layout limits, plus a narrow 400 where the
        // dialog has least room.
        for (const int width : {400, 800, 801, 1920, 1921})
            QTest::addRow("%d px", width) << width;
    }

    // One "More options" button beside the title, whichever layout shows; its "About" names the
    // program, its version, the Qt it runs on, the backend in use and what it ships under which licence.
    void aboutAtEveryWidth() {
        QFETCH(int, width);
        ScriptedServer server;
        AppFixture app(server.baseUrl(), {width, 700});
        auto* dashboard = app.open<Franchisedashboard>();
        // Counting just the visible buttons allows another layout to keep its own hidden one.
        QList<QToolButton*> shown;
        for (auto* button : dashboard->findChildren<QToolButton*>())
            if (button->accessibleName() == QStringLiteral("More options") && button->isVisibleTo(dashboard))
                shown << button;
        QCOMPARE(shown.size(), 1);
        QMenu* menu = openMenu(shown[0]);
        QVERIFY(menu);
        QAction* about = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("About"))
                about = action;
        QVERIFY(about);
        menu->close();

        QStringList texts;
        QString licences;
        int dialogWidth = 0;
        // The dialog is read while it is being presented, and the findings are copied into locals
        // for the checks after trigger().
        connect(&app.context().dialogs(), &Dialogs::presented, this, [&](QDialog* dialog) {
            for (QLabel* label : dialog->findChildren<QLabel*>())
                texts << label->text();
            licences = dialog->findChild<QPlainTextEdit*>()->toPlainText();
            dialogWidth = dialog->width();
        });
        // The answer is set before the action runs, because the next dialog takes it.
        app.context().dialogs().setNextAnswer(QDialog::Rejected);
        about->trigger();
        QVERIFY(texts.contains(QStringLiteral("Party Franchise")));
        QVERIFY(texts.contains(QStringLiteral("Version " PARTY_EXPECTED_VERSION)));
        // qVersion() gives the Qt version loaded at run time, which can differ from the one
        // compiled against.
        QVERIFY(texts.contains(QString::fromLatin1(qVersion())));
        QVERIFY(texts.contains(server.baseUrl()));
        for (const char* shipped :
             {"QCoro", "libharu", "QtKeychain", "LGPL-3.0", "SIL OPEN FONT LICENSE", "Apache-2.0"})
            QVERIFY2(licences.contains(QString::fromLatin1(shipped)), shipped);
        QVERIFY(dialogWidth <= width);
    }

    void tilesFollowTheDestinationTable() {
        ScriptedServer server;
        AppFixture app(server.baseUrl());
        auto* dashboard = app.open<Franchisedashboard>();
        QStringList labels;
        for (DashboardTile* tile : dashboard->findChildren<DashboardTile*>()) {
            labels << tile->text();
            if (!tile->isEnabled())
                QCOMPARE(tile->toolTip(), QStringLiteral("Coming soon"));
            const QSize size = tile->size();
            // A tile should be 1.2 times as wide as high, within 8 pixels: 240x200 gives 240 / 1.2
            // - 200 = 0, while 240x210 gives 10 and fails.
            QVERIFY2(qAbs(size.width() / 1.2 - size.height()) < 8,
                     qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
        }
        QCOMPARE(labels, (QStringList{"Sell Manualy", "Sell By QR Code", "Our Sales History", "Active Offer",
                                      "Kivora Offer", "Sub Party", "Customer Wallet", "Kivora Points",
                                      "Balance Sheet", "Sales Report", "Celebrations", "Send Notification",
                                      "Party Details", "Party Profile"}));
    }

    void refreshShowsTheIndicatorForASecond() {
        ScriptedServer server;
        AppFixture app(server.baseUrl());
        auto* dashboard = app.open<Franchisedashboard>();
        dashboard->refresher().trigger();
        // The indicator must be on directly after trigger(), before the event loop runs again, and
        // then go off without further input.
        QVERIFY(dashboard->refresher().refreshing());
        QVERIFY(app.waitFor([&] { return !dashboard->refresher().refreshing(); }, 3000));
    }
};

// The class is declared in a .cpp file, so its generated moc code has to be included after it.
QTEST_MAIN(DashboardTests)
#include "dashboard_tests.moc"
