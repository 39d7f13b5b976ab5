// The sub-party list: its cards, loads and reloads, the logo dialog, the add buttons, and one round
// trip through party-backend.
#include "backend_process.h"
#include "network_test_support.h"
#include "screens/network/add_sub_franchise.h"
#include "screens/network/sub_franchise.h"
#include "scripted_server.h"
#include "shell/navigator.h"
#include "widgets/picture_field.h"
#include "widgets/pull_refresh.h"
#include "widgets/web_picture.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>

namespace {

// Keeps the order of the page's cards, so comparing the result with a list checks the order as
// well as the names.
QStringList cardNames(const SubFranchise* page) {
    QStringList names;
    for (const SubPartyCardView* card : page->cards())
        names << card->accessibleName();
    return names;
}

} // namespace

// Each test that opens the page builds its own server and application fixture, so requests, snacks
// and session start afresh. Scripted answers for a path are handed out in the order they were
// added, one per request, which lets a test write down the first load and its reloads in advance.
// Loads and layout finish in the event loop, hence the waits before the checks.
class SubPartyTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepareApplication(); }

    // Each card line reads its member, "-" when missing or null; numbers show as received.
    void subPartyCard_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("logo");
        // The pincode is a JSON number here and must show as 411001, without quotes or decimals.
        // City and state share one line.
        QTest::newRow("full") << QByteArray(
                                     R"({"franchise_name":"Corner","franchise_code":"C1","address":"1 Road",)"
                                     R"("city":"Pune","state":"MH","pincode":411001,"gst_number":"GST9",)"
                                     R"("mobile":"98","logo":"uploads/franchise/a.png"})")
                              << "Corner"
                              << QStringList{"Code: C1",        "Address: 1 Road", "City: Pune, MH",
                                             "Pincode: 411001", "GST: GST9",       "Mobile: 98"}
                              << "uploads/franchise/a.png";
        // City and state fall back separately: a null city beside a known state gives "-, MH", not
        // a single dash. A missing name has its own fallback, "No Name".
        QTest::newRow("missing and null")
            << QByteArray(R"({"franchise_name":null,"state":"MH","city":null,"logo":""})") << "No Name"
            << QStringList{"Code: -", "Address: -", "City: -, MH", "Pincode: -", "GST: -", "Mobile: -"} << "";
        QTest::newRow("nothing known")
            << QByteArray("{}") << "No Name"
            << QStringList{"Code: -", "Address: -", "City: -, -", "Pincode: -", "GST: -", "Mobile: -"} << "";
    }
    void subPartyCard() {
        QFETCH(QByteArray, record);
        QFETCH(QString, name);
        QFETCH(QStringList, lines);
        QFETCH(QString, logo);
        // Tests the mapping alone, with no page or server. The parse result is dereferenced
        // unchecked, so each row's record must be valid JSON.
        const SubPartyCard card = SubFranchiseState::cardOf(*json::parse(record.toStdString()));
        QCOMPARE(card.name, name);
        QCOMPARE(card.lines, lines);
        QCOMPARE(card.logo, logo);
    }

    // What the first load shows for each kind of answer.
    void subPartyFirstLoad_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QString>("snack"); // empty: none
        // The names are in reverse alphabetical order, so a list that sorted them would fail.
        QTest::newRow("two cards in order")
            << QByteArray(R"({"success":true,"data":[{"franchise_name":"Zeta"},{"franchise_name":"Alpha"}]})")
            << QStringList{"Zeta", "Alpha"} << "";
        QTest::newRow("empty list") << QByteArray(R"({"success":true,"data":[]})") << QStringList{} << "";
        QTest::newRow("refused without message")
            << QByteArray(R"({"success":false})") << QStringList{} << "No data found";
        // Success is the text "true" here, not the boolean, and counts as a refusal. The card sent
        // along must not show.
        QTest::newRow("refused with message")
            << QByteArray(R"({"success":"true","message":"Party not found","data":[{"franchise_name":"X"}]})")
            << QStringList{} << "Party not found";
        QTest::newRow("not json") << QByteArray("<html>") << QStringList{} << "Error fetching data";
        // An object in place of the list is reported as a failed fetch, like an answer that is not
        // JSON, and not as a refusal.
        QTest::newRow("data not a list") << QByteArray(R"({"success":true,"data":{"franchise_name":"X"}})")
                                         << QStringList{} << "Error fetching data";
    }
    void subPartyFirstLoad() {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, cards);
        QFETCH(QString, snack);
        ScriptedServer server;
        server.answer(subListPath, answer);
        AppFixture app(server.baseUrl(), {600, 900});
        // The page sends this value as main_franchise_id, so it must be in the session before the
        // page opens and loads. Without it the request carries "0", as subPartyReloads() checks.
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("42"));
        auto* page = app.open<SubFranchise>();
        QVERIFY(app.waitFor([&] { return server.count(subListPath) == 1 && !page->state().loading(); }));
        QCOMPARE(server.requests(subListPath).first().fields(), (Fields{{"main_franchise_id", "42"}}));
        QCOMPARE(cardNames(page), cards);
        // The empty text and the cards exclude each other, and it also shows after a refusal or a
        // failed first load.
        QCOMPARE(find::shows(page, QStringLiteral("No Sub Party Found")), cards.isEmpty());
        QVERIFY(app.settle()); // no second snack on its way
        // A row without a snack must compare with an empty list; a list holding one empty string
        // would have size 1 and never match.
        QCOMPARE(app.snacks, snack.isEmpty() ? QStringList{} : QStringList{snack});
        // The records carry a name and nothing else, so the fallback line on the page shows that
        // the mapped lines reach the card and not just its name.
        if (!cards.isEmpty())
            QVERIFY(find::shows(page, QStringLiteral("City: -, -")));
    }

    // Three cards to a row on desktop, one on narrower windows; a width change moves the same cards.
    void subPartyGrid() {
        ScriptedServer server;
        server.answer(subListPath, R"({"success":true,"data":[{"franchise_name":"A"},{"franchise_name":"B"},)"
                                   R"({"franchise_name":"C"},{"franchise_name":"D"}]})");
        AppFixture app(server.baseUrl(), {1280, 900});
        auto* page = app.open<SubFranchise>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        // These pointers are kept through the resize below; comparing them with the page's cards
        // afterwards proves that the widgets were moved and not built anew.
        const QList<SubPartyCardView*> cards = page->cards();
        QCOMPARE(cards.size(), 4);
        // Positions are taken relative to the page, so they stay comparable whatever parent the
        // layout gives a card.
        auto tops = [&] {
            QList<int> result;
            for (SubPartyCardView* card : cards)
                result << card->mapTo(page, QPoint(0, 0)).y();
            return result;
        };
        // Laid out once the cards stand three to a row, at their height for the width.
        const auto inRows = [&] {
            // The last term is width / height <= 1.5 in whole numbers, with room for rounding. At
            // a height of 200 a width of 300 passes (600 < 602) and 301 does not; at 201 the exact
            // limit is 301.5, and 302 still passes (604 < 605).
            const QList<int> y = tops();
            return y.at(1) == y.at(0) && y.at(2) == y.at(0) && y.at(3) > y.at(0) &&
                   cards.at(0)->width() * 2 < cards.at(0)->height() * 3 + 2;
        };
        QVERIFY(app.waitFor(inRows));
        // Repeats the conditions of the wait one by one, so that a failure names the one that
        // broke.
        QList<int> wide = tops();
        QCOMPARE(wide.at(1), wide.at(0));
        QCOMPARE(wide.at(2), wide.at(0));
        QVERIFY(wide.at(3) > wide.at(0));
        QVERIFY(cards.at(0)->width() * 2 < cards.at(0)->height() * 3 + 2); // not wider than 1.5 : 1
        app.resize(600);
        // Checked straight after the resize, before waiting for the layout: same cards, same
        // order.
        QCOMPARE(page->cards(), cards);
        const auto stacked = [&] {
            // Strictly growing tops mean one card to a row, since two cards side by side would
            // share a top.
            const QList<int> y = tops();
            for (int i = 1; i < y.size(); ++i)
                if (y.at(i) <= y.at(i - 1))
                    return false;
            return true;
        };
        QVERIFY(app.waitFor(stacked));
        const QList<int> narrow = tops();
        for (int i = 1; i < narrow.size(); ++i)
            QVERIFY(narrow.at(i) > narrow.at(i - 1));
        QCOMPARE(cards.at(0)->width(), cards.at(1)->width());
    }

    // Reloads by F5 and by the pull: a failure keeps the cards, a refusal empties the list.
    void subPartyReloads() {
        ScriptedServer server;
        // One answer for each of the three loads: the first fills the list, the second is
        // unreadable and the third a refusal. Changing their order changes what the steps below
        // may expect.
        server.answer(subListPath, R"({"success":true,"data":[{"franchise_name":"Corner","logo":""}]})");
        server.answer(subListPath, "<html>");
        server.answer(subListPath, R"({"success":false})");
        AppFixture app(server.baseUrl(), {600, 900});
        auto* page = app.open<SubFranchise>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        QCOMPARE(server.requests(subListPath).first().fields(), (Fields{{"main_franchise_id", "0"}}));
        QCOMPARE(cardNames(page), QStringList{"Corner"});

        // The button's accessible name includes the party, as the visible text is the same on each
        // card.
        QCOMPARE(page->cards().first()->viewLogo().accessibleName(), QStringLiteral("View Logo, Corner"));
        // An empty logo has nothing to show.
        QTest::mouseClick(&page->cards().first()->viewLogo(), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty(); }));
        QCOMPARE(app.snacks.last(), QStringLiteral("No logo available"));

        // The key goes to a card, not to the page, so the reload has to work from inside the list.
        QTest::keyClick(page->cards().first(), Qt::Key_F5);
        QVERIFY(app.waitFor([&] { return server.count(subListPath) == 2 && !page->state().loading(); }));
        // The count includes the logo snack from above, so the failed load must have added exactly
        // one.
        QVERIFY(app.waitFor([&] { return app.snacks.size() == 2; }));
        QCOMPARE(app.snacks.last(), QStringLiteral("Error fetching data"));
        QCOMPARE(cardNames(page), QStringList{"Corner"});
        QVERIFY(app.logged(QStringLiteral("Fetch Error: ")));

        // Calls the pull's action directly instead of playing the drag.
        page->findChild<PullToRefresh*>()->trigger();
        QVERIFY(app.waitFor([&] { return server.count(subListPath) == 3 && !page->state().loading(); }));
        QVERIFY(app.waitFor([&] { return app.snacks.size() == 3; }));
        QCOMPARE(app.snacks.last(), QStringLiteral("No data found"));
        // Unlike the failure before, a refusal is a valid answer from the backend, so the card
        // kept until now has to go and the empty text takes its place.
        QVERIFY(find::shows(page, QStringLiteral("No Sub Party Found")));
        QVERIFY(cardNames(page).isEmpty());
    }

    // Pulling reloads whatever the list shows: the spinner of a load still running, the empty text,
    // the cards.
    void pullReloadsInEveryState() {
        ScriptedServer server;
        ScriptedServer::Answer held{R"({"success":true,"data":[]})"};
        // The first request stays unanswered until release(), which keeps the page in its loading
        // state for as long as the test needs it.
        held.hold = true;
        server.answer(subListPath, held);
        server.answer(subListPath, R"({"success":true,"data":[]})");
        server.answer(subListPath, R"({"success":true,"data":[{"franchise_name":"Corner","logo":""}]})");
        AppFixture app(server.baseUrl(), {600, 900});
        auto* page = app.open<SubFranchise>();
        auto* pull = page->findChild<PullToRefresh*>();
        QVERIFY(app.waitFor([&] { return server.count(subListPath) == 1; }));
        QVERIFY(page->state().loading());
        // First case: the spinner. The second request must go out although the first is still
        // open.
        pull->trigger();
        // Loading has to end with the second answer while the first is still held, so the page may
        // not wait for the older request.
        QVERIFY(app.waitFor([&] { return server.count(subListPath) == 2 && !page->state().loading(); }));
        QVERIFY(find::shows(page, QStringLiteral("No Sub Party Found")));
        // Second case: the empty text. The answer to this pull brings the card that the last pull
        // starts from.
        pull->trigger();
        QVERIFY(app.waitFor([&] { return server.count(subListPath) == 3 && !page->state().loading(); }));
        QCOMPARE(cardNames(page), QStringList{"Corner"});
        // Third case: the cards. That the request goes out is what counts here; its answer is not
        // checked.
        pull->trigger();
        QVERIFY(app.waitFor([&] { return server.count(subListPath) == 4; }));
        // Lets the held first answer go, long after newer loads have finished, so that no request
        // stays open when the application settles.
        server.release();
        QVERIFY(app.settle());
    }

    // F5 reloads the page whatever has the focus: here an empty list, with the focus on the add
    // button outside the pulled column.
    void f5ReloadsAnEmptyListFromAnywhere() {
        ScriptedServer server;
        server.answer(subListPath, R"({"success":true,"data":[]})");
        server.answer(subListPath, R"({"success":true,"data":[{"franchise_name":"Corner","logo":""}]})");
        AppFixture app(server.baseUrl(), {600, 900});
        auto* page = app.open<SubFranchise>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        QVERIFY(find::shows(page, QStringLiteral("No Sub Party Found")));
        QAbstractButton* add = nullptr;
        // The page has more than one button of this name and shows the one that suits the width,
        // so visibility decides.
        for (QAbstractButton* button : page->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->accessibleName() == QLatin1String("Add Sub Party"))
                add = button;
        QVERIFY(add);
        add->setFocus();
        // Guards the point of the test: with the focus inside the pulled column, F5 could work
        // without the page handling it.
        QVERIFY(!page->findChild<PullToRefresh*>()->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        QVERIFY(app.waitFor([&] { return server.count(subListPath) == 2 && !page->state().loading(); }));
        QCOMPARE(cardNames(page), QStringList{"Corner"});
    }

    // "View Logo" shows the picture from the backend in the "Franchise Logo" dialog; "Close" closes it.
    void subPartyLogoDialog() {
        // The cache outlives a page, and a picture left from another test would spare the request
        // that is counted below.
        WebPicture::clearCache();
        ScriptedServer server;
        server.answer(
            subListPath,
            R"({"success":true,"data":[{"franchise_name":"Corner","logo":"uploads/franchise/c.png"}]})");
        // The record's logo is a relative path; the picture is fetched from below /API/ on the
        // same server.
        server.answer(QStringLiteral("/API/uploads/franchise/c.png"),
                      ScriptedServer::Answer{pngBytes(40, Qt::red), "image/png"});
        AppFixture app(server.baseUrl(), {1280, 900});
        auto* page = app.open<SubFranchise>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        // Has to exist before the click, so that it sees the dialog being presented.
        PresentedDialogs dialogs(app.context().dialogs());
        QTest::mouseClick(&page->cards().first()->viewLogo(), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return !dialogs.shown.isEmpty(); }));
        // Turns null when the dialog is destroyed, so the last check proves that closing deletes
        // it and does not merely hide it.
        QPointer<QDialog> dialog = dialogs.shown.first();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Franchise Logo"));
        auto* picture = dialog->findChild<WebPicture*>();
        QVERIFY(picture);
        // The frame has its fixed size before the picture arrives, so the dialog does not jump.
        // The pixmap below keeps the 40 by 40 of the file.
        QCOMPARE(picture->size(), QSize(200, 200));
        QVERIFY(app.waitFor([&] { return picture->state() == WebPicture::State::Loaded; }));
        QCOMPARE(picture->pixmap().size(), QSize(40, 40));
        QCOMPARE(server.count(QStringLiteral("/API/uploads/franchise/c.png")), 1);
        QVERIFY(app.snacks.isEmpty());
        QTest::mouseClick(find::button(dialog, QStringLiteral("Close")), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return dialog.isNull(); }));
    }

    // Both add buttons open the form on top; coming back does not load the list again.
    void subPartyAddButtons_data() {
        QTest::addColumn<int>("width");
        // The widths lie on either side of the desktop limit of 801 that the test compares with
        // below.
        QTest::newRow("desktop header button") << 1280;
        QTest::newRow("floating button") << 600;
    }
    void subPartyAddButtons() {
        QFETCH(int, width);
        ScriptedServer server;
        server.answer(subListPath, R"({"success":true,"data":[]})");
        // For the form that the click opens. A refusal will do, as the test looks at which page is
        // on top and not at the form's contents.
        server.answer(commissionPath, R"({"success":false})");
        AppFixture app(server.baseUrl(), {width, 900});
        auto* page = app.open<SubFranchise>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        QAbstractButton* add = nullptr;
        // With no visible match, or with two, the pointer ends up null and the check below fails.
        for (QAbstractButton* button : page->findChildren<QAbstractButton*>())
            if (button->accessibleName() == QLatin1String("Add Sub Party") && button->isVisible())
                add = add ? nullptr : button; // exactly one shows
        QVERIFY(add);
        // The kind of button tells the two apart: a tool button floats on the narrow window, while
        // the desktop header uses another class.
        QCOMPARE(add->inherits("QToolButton"), width < 801);
        QTest::mouseClick(add, Qt::LeftButton);
        QVERIFY(qobject_cast<AddSubFranchise*>(app.context().navigator().top()));
        QVERIFY(app.context().navigator().goBack());
        QCOMPARE(app.context().navigator().top(), page);
        // Gives a reload started by coming back the time to reach the server; counting at once
        // could miss it.
        QVERIFY(app.settle());
        QCOMPARE(server.count(subListPath), 1);
    }

    // Through the real backend: a sub-party added on the form, with its logo, shows after a refresh.
    void subPartyRoundTrip() {
        WebPicture::clearCache();
        BackendProcess backend;
        AppFixture app(backend.baseUrl(), {1280, 900});
        // Comes before the list opens, since the list is loaded for the party in the session.
        QVERIFY(app.logInAsDemoParty());
        auto* list = app.open<SubFranchise>();
        QVERIFY(app.waitFor([&] { return !list->state().loading(); }));
        // The backend may already hold sub-parties for this party, so later checks are relative to
        // this count.
        const qsizetype before = list->state().franchises().size();

        QTest::mouseClick(find::button(list, QStringLiteral("Add Sub Party")), Qt::LeftButton);
        auto* form = qobject_cast<AddSubFranchise*>(app.context().navigator().top());
        QVERIFY(form);
        // Removes the folder and the logo when the test ends, so it must live until the form has
        // sent the file.
        QTemporaryDir dir;
        const QString logo = dir.filePath(QStringLiteral("round trip.png"));
        QFile file(logo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pngBytes(24, Qt::blue));
        // Writes out what is still buffered; the form reads the file by its path, and an unflushed
        // picture would arrive cut short.
        file.close();
        fillSubParty(form, QStringLiteral("Round Trip Stores"), QStringLiteral("9700000123"),
                     QStringLiteral("RT123"));
        // Sets the path directly, in place of the file chooser that a user would go through.
        form->logo().setPath(logo);
        QTest::mouseClick(find::button(form, QStringLiteral("Add Sub Party")), Qt::LeftButton);
        // The snack is the sign that the backend has answered. Its text is printed on failure,
        // which shows the backend's own reason.
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty(); }));
        QVERIFY2(app.snacks.last().startsWith(QStringLiteral("✔ ")), qPrintable(app.snacks.last()));

        QVERIFY(app.context().navigator().goBack());
        QCOMPARE(app.context().navigator().top(), list);
        QCOMPARE(list->state().franchises().size(), before); // nothing reloads on return
        QTest::keyClick(list->findChild<PullToRefresh*>(), Qt::Key_F5);
        QVERIFY(app.waitFor([&] { return list->state().franchises().size() == before + 1; }));
        // The state can change before the cards do, so the visible line is awaited separately
        // before a card is looked up.
        QVERIFY(app.waitFor([&] { return find::shows(list, QStringLiteral("Code: RT123")); }));
        SubPartyCardView* card = nullptr;
        // Searches by name, as the place of the new entry among existing ones is not assumed.
        for (SubPartyCardView* each : list->cards())
            if (each->accessibleName() == QLatin1String("Round Trip Stores"))
                card = each;
        QVERIFY(card);

        // Created only now, so the first dialog it records is the one for the logo.
        PresentedDialogs dialogs(app.context().dialogs());
        QTest::mouseClick(&card->viewLogo(), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return !dialogs.shown.isEmpty(); }));
        QPointer<QDialog> dialog = dialogs.shown.first();
        auto* picture = dialog->findChild<WebPicture*>();
        QVERIFY(picture);
        // Waits for any end of the load, not just for success: a failed picture then stops the
        // wait at once and the next line reports its state.
        QVERIFY(app.waitFor([&] { return picture->state() != WebPicture::State::Loading; }));
        QCOMPARE(picture->state(), WebPicture::State::Loaded);
        // The size matches the 24 by 24 picture written above, so it is the uploaded file that
        // came back through the backend.
        QCOMPARE(picture->pixmap().size(), QSize(24, 24));
        QTest::mouseClick(find::button(dialog, QStringLiteral("Close")), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return dialog.isNull(); }));
    }
};

// Unlike the SMTP tests, these need a full QApplication, because pages, clicks and focus involve
// widgets.
QTEST_MAIN(SubPartyTests)
#include "sub_party_tests.moc"
