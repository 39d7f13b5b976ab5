// The add-sub-party form: the commission it relays, its checks and the server's answers.
#include "network_test_support.h"
#include "screens/network/add_sub_franchise.h"
#include "scripted_server.h"
#include "shell/navigator.h"
#include "theme/app_theme.h"
#include "widgets/picture_field.h"

#include <QCoroTask>
#include <QPushButton>

namespace {

// Keeps the order and any repeats, so comparing the list also catches a part that is moved or sent
// twice.
QStringList partNames(const QList<ScriptedServer::Part>& parts) {
    QStringList names;
    for (const ScriptedServer::Part& part : parts)
        names << part.name;
    return names;
}

// Returns the first part of that name. The marker for an absent part keeps it distinct from one
// sent with an empty body.
QString partValue(const QList<ScriptedServer::Part>& parts, const QString& name) {
    for (const ScriptedServer::Part& part : parts)
        if (part.name == name)
            return QString::fromUtf8(part.body);
    return QStringLiteral("<missing>");
}

} // namespace

// Runs the real page against a scripted server that answers by path and keeps the requests it got.
// Tests act through the widgets, then check both what was sent and what the page shows. Requests
// are asynchronous, so waitFor() or settle() must come before a check that depends on one.
class AddSubPartyTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepareApplication(); }

    // The twelve commission parts come from the stored records, "0" wherever a value is absent.
    void subPartyCommission_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("expected"); // general ×4, gold ×4, silver ×4; empty: nothing sent
        const QStringList zeros(12, QStringLiteral("0"));
        // A refusal and a body that is not JSON both count as having no rates: the form can still
        // be sent, with twelve zeros.
        QTest::newRow("no record") << QByteArray(R"({"success":false})") << zeros;
        QTest::newRow("not json") << QByteArray("<html>") << zeros;
        // Traced by group: general gives 5, 40, 60 and 0 for the null; gold is absent and gives
        // four zeros; silver takes 7, 30, 70 from silver_diamond and 0 for its absent divide_by.
        // The 99 under silver must not appear.
        QTest::newRow("gold missing, silver from silver_diamond, null member")
            << QByteArray(
                   R"({"success":true,"data":{"general":{"commission":"5","company_percentage":"40",)"
                   R"("customer_percentage":"60","divide_by":null},)"
                   R"("silver":{"commission":"99"},)"
                   R"("silver_diamond":{"commission":"7","company_percentage":"30","customer_percentage":"70"}}})")
            << QStringList{"5", "40", "60", "0", "0", "0", "0", "0", "7", "30", "70", "0"};
        // The commission is the number 5, not the text "5". The empty list selects the branch
        // below that expects no request.
        QTest::newRow("number value")
            << QByteArray(R"({"success":true,"data":{"gold":{"commission":5}}})") << QStringList{};
    }
    void subPartyCommission() {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, expected);
        ScriptedServer server;
        server.answer(commissionPath, answer);
        server.answer(addSubPath, R"({"success":true,"message":"Sub party added successfully"})");
        AppFixture app(server.baseUrl(), {600, 900});
        // Written before the page opens, because the page asks for the rates of this id on
        // opening.
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("42"));
        auto* page = app.open<AddSubFranchise>();
        QVERIFY(app.waitFor([&] { return server.count(commissionPath) == 1; }));
        QCOMPARE(server.requests(commissionPath).first().fields(), (Fields{{"franchise_id", "42"}}));
        QVERIFY(app.settle()); // the rates are in before the form is sent

        QTemporaryDir dir;
        // The blanks around the name are deliberate: the request must carry it trimmed, while a
        // form that was not sent keeps it as typed.
        fillSubParty(page, QStringLiteral(" Corner Shop "), QStringLiteral("9800000001"),
                     QStringLiteral("SUB1"));
        page->logo().setPath(writeLogo(dir));
        QTest::mouseClick(find::button(page, QStringLiteral("Add Sub Party")), Qt::LeftButton);

        if (expected.isEmpty()) {
            // The number cannot be sent as text: nothing goes out, nothing is said, the form stays.
            QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
            // Gives a late request time to arrive, so that the count of 0 below means something.
            QVERIFY(app.settle());
            QCOMPARE(server.count(addSubPath), 0);
            QVERIFY(app.snacks.isEmpty());
            QCOMPARE(find::field(page, QStringLiteral("Party Name"))->text(),
                     QStringLiteral(" Corner Shop "));
            QVERIFY(!page->logo().isEmpty());
            return;
        }
        QVERIFY(app.waitFor([&] { return server.count(addSubPath) == 1; }));
        const auto parts = server.requests(addSubPath).first().parts;
        // The expected order is 12 form fields, then 12 commission parts, then the logo: 25 in
        // all. The loop builds the middle ones from general_commission to silver_divide_by.
        QStringList names = {
            "main_franchise_id", "franchise_name", "franchise_code", "address",        "city",     "state",
            "pincode",           "gst_number",     "mobile",         "contact_person", "password", "role"};
        for (const char* group : {"general_", "gold_", "silver_"})
            for (const char* member :
                 {"commission", "company_percentage", "customer_percentage", "divide_by"})
                names << QLatin1String(group) + QLatin1String(member);
        names << QStringLiteral("logo");
        QCOMPARE(partNames(parts), names);
        QCOMPARE(partValue(parts, "main_franchise_id"), QStringLiteral("42"));
        QCOMPARE(partValue(parts, "franchise_name"), QStringLiteral("Corner Shop"));
        QCOMPARE(partValue(parts, "city"), QStringLiteral("City value"));
        QCOMPARE(partValue(parts, "role"), QStringLiteral("franchise"));
        QStringList commission;
        // Positions 12 to 23 are the commission parts. Reading by index is sound because the
        // comparison of names above has already ended the test if the order differs.
        for (int i = 12; i < 24; ++i)
            commission << QString::fromUtf8(parts.at(i).body);
        QCOMPARE(commission, expected);
        QCOMPARE(parts.last().fileName, QStringLiteral("shop logo.png"));
        QCOMPARE(parts.last().contentType, QStringLiteral("application/octet-stream"));

        // Success: the message, an empty form with no logo, and the page still open for the next one.
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty(); }));
        QCOMPARE(app.snacks.first(), QStringLiteral("✔ Sub party added successfully"));
        // The message alone does not prove that the page has finished, so the fields are checked
        // once loading is over.
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        for (const QString& label : subPartyLabels)
            QVERIFY2(find::field(page, label)->text().isEmpty(), qPrintable(label));
        QVERIFY(page->logo().isEmpty());
        // The page must not close itself after a success.
        QCOMPARE(app.context().navigator().top(), page);
    }

    // The logo picker is a grey disc 100 across with a camera sign; a chosen picture fills the disc
    // and nothing outside it.
    void logoDisc() {
        ScriptedServer server;
        server.answer(commissionPath, R"({"success":false})");
        AppFixture app(server.baseUrl(), {600, 900});
        auto* page = app.open<AddSubFranchise>();
        QAbstractButton* disc = page->logo().button();
        disc->clearFocus(); // the focus ring is not what is measured
        QCOMPARE(disc->accessibleName(), QStringLiteral("Upload Logo"));
        // Renders the button afresh at each call, so the same lambda serves before and after a
        // picture is chosen.
        const auto shot = [disc] { return disc->grab().toImage(); };
        QImage empty = shot();
        const QPoint centre(empty.width() / 2, empty.height() / 2);
        // Walks inwards along the middle row from both edges to the first divider-coloured pixel,
        // so the camera sign in between does not matter. Edges at 0 and 99 give 99 - 0 + 1 = 100.
        // If the colour is not found, x ends at the width and the result is 0, which fails the
        // check.
        const int across = [&] {
            int x = 0;
            while (x < empty.width() && empty.pixelColor(x, centre.y()) != AppTheme::divider)
                ++x;
            int right = empty.width() - 1;
            while (right > x && empty.pixelColor(right, centre.y()) != AppTheme::divider)
                --right;
            return right - x + 1;
        }();
        // Allows up to two pixels less than 100, since smoothed edge pixels do not have the exact
        // colour.
        QVERIFY2(across >= 98 && across <= 100, qPrintable(QString::number(across)));
        QVERIFY(empty.pixelColor(4, 4) != AppTheme::divider); // round, not square

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wide.png"));
        // Twice as wide as high, to tell covering from fitting. Covering a disc of 100 scales it
        // to 200 × 100 and crops the sides; fitting would give 100 × 50 and leave the top bare, so
        // the pixel at height 6 would not be blue.
        QImage blue(80, 40, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        QVERIFY(blue.save(path));
        page->logo().setPath(path);
        const QImage filled = shot();
        QCOMPARE(filled.pixelColor(centre), QColor(Qt::blue));
        QCOMPARE(filled.pixelColor(centre.x(), 6), QColor(Qt::blue)); // covering the disc, top to bottom
        // On a disc of radius 50, this point is about 62 from the centre, so it lies outside the
        // circle.
        QVERIFY(filled.pixelColor(6, 6) != QColor(Qt::blue));         // cut round
        QCOMPARE(disc->accessibleName(), QStringLiteral("Logo: wide.png"));
    }

    // The form is checked before anything is sent: every empty field says so, then the missing logo.
    void subPartyChecksAndRefusal() {
        ScriptedServer server;
        server.answer(commissionPath, R"({"success":false})");
        // The refusal's message is read as UTF-8 whatever type the server names.
        server.answer(
            addSubPath,
            ScriptedServer::Answer{R"({"success":false,"message":"Mobile number already registered — शाखा"})",
                                   "text/html"});
        AppFixture app(server.baseUrl(), {600, 900});
        auto* page = app.open<AddSubFranchise>();
        QVERIFY(app.waitFor([&] { return server.count(commissionPath) == 1; }));
        // No user_id was written to the session here, and the page then asks with "0".
        QCOMPARE(server.requests(commissionPath).first().fields(), (Fields{{"franchise_id", "0"}}));
        type(find::field(page, QStringLiteral("Party Name")), QStringLiteral("   "));
        // Return in a field submits the form just as the button does, which brings up the messages
        // below.
        QTest::keyClick(find::field(page, QStringLiteral("Party Name")), Qt::Key_Return);
        QVERIFY(find::shows(page, QStringLiteral("Enter City")));
        QVERIFY(find::shows(page, QStringLiteral("Enter Password")));
        QVERIFY(!find::shows(page, QStringLiteral("Enter Party Name"))); // blanks pass

        QTemporaryDir dir;
        // With the fields filled, the missing logo is the one check left to fail, and the earlier
        // field messages must go away.
        fillSubParty(page, QStringLiteral("Shop"), QStringLiteral("9800000001"), QStringLiteral("SUB1"));
        QTest::mouseClick(find::button(page, QStringLiteral("Add Sub Party")), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty(); }));
        QCOMPARE(app.snacks.last(), QStringLiteral("⚠ Please select logo"));
        QVERIFY(!find::shows(page, QStringLiteral("Enter City")));
        QCOMPARE(server.count(addSubPath), 0);

        // Cancelling the picker keeps the chosen picture.
        const QString logo = writeLogo(dir);
        app.context().pickers().setNextFile(logo);
        // Runs the event loop until the choice is complete, so path() below is not read too early.
        QCoro::waitFor(page->logo().choose());
        app.context().pickers().setNextFile(QString());
        QCoro::waitFor(page->logo().choose());
        QCOMPARE(page->logo().path(), logo);

        QTest::mouseClick(find::button(page, QStringLiteral("Add Sub Party")), Qt::LeftButton);
        // Waits for a second message because the logo warning is still in the list; waiting for a
        // list that is not empty would pass at once.
        QVERIFY(app.waitFor([&] { return app.snacks.size() == 2; }));
        QCOMPARE(app.snacks.last(), QStringLiteral("❌ Mobile number already registered — शाखा"));
        // Unlike a success, a refusal keeps the fields and the logo, so the user can correct the
        // entry and send it again.
        QCOMPARE(find::field(page, QStringLiteral("Party Name"))->text(), QStringLiteral("Shop"));
        QCOMPARE(page->logo().path(), logo);
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its generated moc code has to be included
// after it, or linking fails.
QTEST_MAIN(AddSubPartyTests)
#include "add_sub_party_tests.moc"
