// The party details form: what it loads and what it saves.
#include "network_test_support.h"
#include "screens/network/add_party_details.h"
#include "scripted_server.h"
#include "shell/navigator.h"

#include <QCoroTask>
#include <QPlainTextEdit>
#include <QTemporaryDir>

// Drives the form against a scripted server, mostly through the real page and once through its
// state object alone. Answers are scripted before the page opens, because opening it already sends
// the load request.
class PartyDetailsTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepareApplication(); }

    // "data" as the object or as a list holding it fills the same fields; null shows empty.
    void detailsLoad_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("shown");
        // Holds a number and a null beside plain strings: 3 must show as "3" and null as an empty
        // field.
        const QByteArray object =
            R"({"established_year":"1998","no_of_shops":3,"business_info":null,"company_specialization":"Tea","any_description":"Since ninety-eight"})";
        const QStringList filled = {"1998", "3", "", "Tea", "Since ninety-eight"};
        QTest::newRow("object") << (QByteArray(R"({"success":true,"data":)") + object + "}") << filled;
        QTest::newRow("list of one") << (QByteArray(R"({"success":true,"data":[)") + object + "]}") << filled;
        // A list without an entry is no error; the five fields simply stay empty.
        QTest::newRow("empty list") << QByteArray(R"({"success":true,"data":[]})")
                                    << QStringList(5, QString());
        // The data is complete here, so only the success flag can keep it off the form.
        QTest::newRow("refused") << QByteArray(R"({"success":false,"data":)" + object + "}")
                                 << QStringList(5, QString());
    }
    void detailsLoad() {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, shown);
        ScriptedServer server;
        server.answer(detailsShowPath, answer);
        AppFixture app(server.baseUrl());
        // Must be written before the page opens, since the page takes the party_id of its request
        // from here.
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("7"));
        auto* page = app.open<AddPartyDetails>();
        // Both conditions are needed: the request is counted before its answer has been handled,
        // and a page that has not started loading is not loading either.
        QVERIFY(app.waitFor([&] { return server.count(detailsShowPath) == 1 && !page->state().loading(); }));
        QCOMPARE(server.requests(detailsShowPath).first().query, QStringLiteral("party_id=7"));
        QCOMPARE(page->state().form().values.at(0), shown.at(0));
        QStringList texts;
        // The hints give the order of the texts, matching that of the expected list. A hint
        // belongs either to a single-line field or to a multi-line box, which is found by its
        // accessible name.
        for (const QString& hint : PartyDetailsForm::hints()) {
            if (QLineEdit* edit = find::field(page, hint)) {
                texts << edit->text();
                continue;
            }
            QPlainTextEdit* box = nullptr;
            for (auto* candidate : page->findChildren<QPlainTextEdit*>())
                if (candidate->accessibleName() == hint)
                    box = candidate;
            QVERIFY2(box, qPrintable(hint));
            texts << box->toPlainText();
        }
        QCOMPARE(texts, shown);
        // Even the refused load stays silent; it shows as empty fields, not as a message.
        QVERIFY(app.snacks.isEmpty());
    }

    // The save sends "insert" and the five texts as typed, in order; its outcome decides what follows.
    void detailsSave_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("snack");
        // The number of load requests expected in the end: 2 when the save succeeds, because the
        // details are then read again, and 1 when it fails.
        QTest::addColumn<int>("shows");
        QTest::newRow("saved") << QByteArray(R"({"success":true})") << "Saved Successfully" << 2;
        QTest::newRow("refused") << QByteArray(R"({"success":false,"message":"Party not found"})")
                                 << "Party not found" << 1;
        // The string "true" is not the boolean true, so this counts as refused, and without a
        // message the text falls back to "Error".
        QTest::newRow("refused without message") << QByteArray(R"({"success":"true"})") << "Error" << 1;
        QTest::newRow("not json") << QByteArray("<html>") << "Network Error" << 1;
    }
    void detailsSave() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, snack);
        QFETCH(int, shows);
        ScriptedServer server;
        server.answer(detailsShowPath, R"({"success":true,"data":{"established_year":"2001"}})");
        server.answer(detailsSavePath, answer);
        AppFixture app(server.baseUrl(), {600, 900});
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("7"));
        // Opened on top of another page, a successful save closes it.
        auto* below = new QWidget;
        app.show(below);
        auto* page = new AddPartyDetails(app.context());
        app.context().navigator().push(page);
        // Becomes null when the page is deleted, which makes its closing visible without touching
        // a dead object.
        QPointer<AddPartyDetails> guard(page);
        QVERIFY(app.waitFor([&] { return server.count(detailsShowPath) == 1 && !page->state().loading(); }));
        // The blanks are deliberate: the body below must carry " 4 " untrimmed.
        type(find::field(page, QStringLiteral("No of Shops")), QStringLiteral(" 4 "));
        const QList<QPlainTextEdit*> boxes = page->findChildren<QPlainTextEdit*>();
        QCOMPARE(boxes.size(), 3);
        // The second box is the company specialization. Its line break must reach the server as
        // the JSON escape \n.
        boxes.at(1)->setPlainText(QStringLiteral("Spices\nand tea"));
        QTest::mouseClick(find::button(page, QStringLiteral("SAVE")), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return server.count(detailsSavePath) == 1; }));
        const auto sent = server.requests(detailsSavePath).first();
        QCOMPARE(sent.header(QStringLiteral("Content-Type")), QStringLiteral("application/json"));
        // Compared byte for byte, so the order of the keys and the absence of spaces count too.
        // The year 2001 comes from the load, and fields nobody filled are sent as empty strings,
        // not left out.
        QCOMPARE(sent.body,
                 QByteArray(R"({"action":"insert","party_id":"7","established_year":"2001",)"
                            R"("no_of_shops":" 4 ","business_info":"",)"
                            R"("company_specialization":"Spices\nand tea","any_description":""})"));
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty(); }));
        QCOMPARE(app.snacks.first(), snack);
        QVERIFY(app.waitFor([&] { return server.count(detailsShowPath) == shows; }));
        if (shows == 2) {
            // Waits, because the page may be deleted only some turns of the event loop after it
            // was closed.
            QVERIFY(app.waitFor([&] { return guard.isNull(); }));
            QCOMPARE(app.context().navigator().top(), below);
        } else {
            // After a failed save the page stays with the typed text, and SAVE works again, so the
            // user can retry without entering anything twice.
            QVERIFY(guard);
            QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
            QCOMPARE(find::field(page, QStringLiteral("No of Shops"))->text(), QStringLiteral(" 4 "));
            QVERIFY(find::button(page, QStringLiteral("SAVE"))->isEnabled());
        }
    }

    // The state alone, with the services it is given and no window, says the same of each save.
    void stateAloneTellsOfTheSave_data() { detailsSave_data(); }
    // Uses the rows of detailsSave_data() but not their "shows" column, as no page is there to
    // close.
    void stateAloneTellsOfTheSave() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, snack);
        ScriptedServer server;
        server.answer(detailsShowPath, R"({"success":true,"data":{"established_year":"2001"}})");
        server.answer(detailsSavePath, answer);
        QTemporaryDir settings;
        // Has to come before the session store is made, so that the store works in the temporary
        // folder.
        isolateSettings(settings.path());
        SessionStore session;
        session.write(SessionStore::partyIdKey, QStringLiteral("7"));
        Api api(server.baseUrl());
        AddPartyDetailsState state(api, session);
        QList<Notice> told;
        // Connected before the load, so the single notice expected below also proves that loading
        // tells nothing.
        connect(&state, &AddPartyDetailsState::told, this, [&told](const Notice& notice) { told << notice; });
        // The load runs to its end before the save starts, in the order the page follows.
        QCoro::waitFor(state.getUserId());
        QCoro::waitFor(state.savePartyDetails());
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().text, snack);
        // Success and failure are told in the same tone; only the text differs.
        QCOMPARE(told.first().tone, Notice::Tone::Plain);
    }

    // Opened from the side menu it is the only page: after saving it shows what was read back and stays.
    void detailsSaveAsOnlyPage() {
        ScriptedServer server;
        server.answer(detailsShowPath, R"({"success":true,"data":[{"established_year":"2001"}]})");
        // The two answers are given out in turn: 2001 for the opening, 1999 for the reading after
        // the save. The differing years show which one the field holds.
        server.answer(detailsShowPath, R"({"success":true,"data":[{"established_year":"1999"}]})");
        server.answer(detailsSavePath, R"({"success":true})");
        AppFixture app(server.baseUrl());
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("7"));
        auto* page = app.open<AddPartyDetails>();
        QVERIFY(app.waitFor([&] { return server.count(detailsShowPath) == 1 && !page->state().loading(); }));
        // Return in a single-line field saves just as the button does.
        QTest::keyClick(find::field(page, QStringLiteral("Established Year")), Qt::Key_Return);
        QVERIFY(app.waitFor([&] { return server.count(detailsShowPath) == 2 && !page->state().loading(); }));
        // With no page below it there is nothing to go back to, so the page must still be on top.
        QCOMPARE(app.context().navigator().top(), page);
        QCOMPARE(find::field(page, QStringLiteral("Established Year"))->text(), QStringLiteral("1999"));
    }
};

QTEST_MAIN(PartyDetailsTests)
#include "party_details_tests.moc"
