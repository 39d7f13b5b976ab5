/*
 * Drives the login page through its own fields and button and checks what is sent, shown, stored
 * and logged. Most tests start a scripted server or party-backend, open the page in an AppFixture,
 * type, submit, and then wait on a condition, because the answer arrives through the event loop.
 * The session store, the navigator and the collected snacks and log lines are then read back from
 * the fixture. The server must have its answer before the login is submitted, and a held answer
 * stays in flight until the test lets it go.
 */
#include "app_fixture.h"
#include "backend_process.h"
#include "screens/account/login.h"
#include "screens/home/franchise_dashboard.h"
#include "scripted_server.h"
#include "shell/destinations.h"
#include "shell/navigator.h"
#include "shell/screens.h"

#include <QTest>

namespace {
const QString loginPath = QStringLiteral("/API/party_login.php");

struct LoginPage {
    Login* page;
    QLineEdit* mobile;
    QLineEdit* password;
    QAbstractButton* button;
};

// Finds the controls by the label a user reads, so a changed label on the page breaks these
// lookups. The pointers lead into the opened page and are of use only while it exists.
LoginPage openLogin(AppFixture& app) {
    auto* page = app.open<Login>();
    return {page, find::field(page, QStringLiteral("Mobile Number")),
            find::field(page, QStringLiteral("Password")), find::button(page, QStringLiteral("Login"))};
}

// Clearing first makes the text replace what is there. Key clicks pass through the field's own
// input rules, which setText would partly skip.
void type(QLineEdit* field, const QString& text) {
    field->clear();
    QTest::keyClicks(field, text);
}

// The error is read from the field's accessible description. A missing field gives a text of its
// own, since an empty string would pass for "no error".
QString errorUnder(QWidget* page, const QString& fieldName) {
    QLineEdit* field = find::field(page, fieldName);
    return field ? field->accessibleDescription() : QStringLiteral("<no field>");
}
} // namespace

class LoginTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An empty error column means that the field must show no error. A row with both errors empty
    // is also one where a request is expected.
    void validation_data() {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("mobileError");
        QTest::addColumn<QString>("passwordError");
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "Please enter mobile number"
                                    << "Please enter password";
        QTest::newRow("9 digits") << "987654321"
                                  << "secret1"
                                  << "Enter valid 10-digit mobile number"
                                  << "";
        QTest::newRow("5 characters") << "9876543210"
                                      << "abcde"
                                      << ""
                                      << "Password must be at least 6 characters";
        // The length is counted before trimming: two blanks, two letters and two blanks make 6,
        // which is just enough, although only "ab" is sent.
        QTest::newRow("blanks count") << "9876543210"
                                      << "  ab  "
                                      << ""
                                      << "";
        QTest::newRow("valid") << "9876543210"
                               << "secret1"
                               << ""
                               << "";
    }
    void validation() {
        QFETCH(QString, mobile);
        QFETCH(QString, password);
        QFETCH(QString, mobileError);
        QFETCH(QString, passwordError);
        ScriptedServer server;
        // A refusal keeps the login page open, so its fields can still be examined after a valid
        // row has been sent.
        server.answer(loginPath, R"({"success":false})");
        AppFixture app(server.baseUrl());
        LoginPage login = openLogin(app);
        type(login.mobile, mobile);
        type(login.password, password);
        QTest::mouseClick(login.button, Qt::LeftButton);
        QCOMPARE(errorUnder(login.page, QStringLiteral("Mobile Number")), mobileError);
        QCOMPARE(errorUnder(login.page, QStringLiteral("Password")), passwordError);
        // The expected number of requests follows from the errors: one when both are empty,
        // otherwise none.
        const bool valid = mobileError.isEmpty() && passwordError.isEmpty();
        // Waiting for the count alone would stop when the request arrives, with the answer still
        // on its way. The busy check lets the page finish too.
        QVERIFY(app.waitFor(
            [&] { return server.count(loginPath) == (valid ? 1 : 0) && !login.page->state().busy(); }));
        if (valid) {
            // The mobile number goes out as typed and the password trimmed, so the "blanks count"
            // row must arrive as "ab".
            const Json sent = Json::parse(server.requests(loginPath)[0].body.toStdString());
            QCOMPARE(QString::fromStdString(sent["mobile"]), mobile);
            QCOMPARE(QString::fromStdString(sent["password"]), password.trimmed());
        }
    }

    void mobileFieldTakesTenDigitsOnly() {
        AppFixture app(QStringLiteral("http://127.0.0.1:1/"));
        LoginPage login = openLogin(app);
        // Twelve digits are typed among a letter, a hyphen and a blank. The other characters are
        // dropped, the first ten digits stay and the final "99" no longer fits.
        QTest::keyClicks(login.mobile, QStringLiteral("98a76-5432 1099"));
        QCOMPARE(login.mobile->text(), QStringLiteral("9876543210"));
    }

    void eyeButtonShowsAndHidesThePassword() {
        AppFixture app(QStringLiteral("http://127.0.0.1:1/"));
        LoginPage login = openLogin(app);
        QCOMPARE(login.password->echoMode(), QLineEdit::Password);
        // The toggle is called on the page's state rather than clicked. The field must follow
        // within the same call, as nothing is waited for before the next check.
        login.page->state().togglePasswordHidden();
        QCOMPARE(login.password->echoMode(), QLineEdit::Normal);
    }

    void demoPartyReachesTheDashboard() {
        BackendProcess backend;
        AppFixture app(backend.baseUrl());
        LoginPage login = openLogin(app);
        type(login.mobile, BackendProcess::demoMobile);
        // The blanks around the password must be trimmed by the page. The Return key then submits
        // in place of the button.
        type(login.password, QStringLiteral(" ") + BackendProcess::demoPassword + QStringLiteral(" "));
        QTest::keyClick(login.password, Qt::Key_Return);
        QVERIFY(
            app.waitFor([&] { return qobject_cast<Franchisedashboard*>(app.context().navigator().top()); }));
        // A depth of 1 means that the dashboard took the place of the login page, so there is no
        // login page to go back to.
        QCOMPARE(app.context().navigator().depth(), 1);
        SessionStore& session = app.context().session();
        QVERIFY(!session.readOr(QStringLiteral("user_id"), {}).isEmpty());
        QCOMPARE(session.read(QStringLiteral("role")), QStringLiteral("franchise"));
        QCOMPARE(session.read(QStringLiteral("mobile")), BackendProcess::demoMobile);
        QVERIFY(!session.readOr(QStringLiteral("name"), {}).isEmpty());
        QVERIFY(app.logged(QStringLiteral("ROLE => franchise")));
        // The role is expected in the log, but the password must not stand in any line of it.
        for (const QString& line : app.logLines())
            QVERIFY2(!line.contains(BackendProcess::demoPassword), "the password reached the log");
    }

    // The message column is compared as a prefix. The storedId column is the user_id expected in
    // the session afterwards, empty where nothing may be stored.
    void refusals_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("storedId");
        // The id is a number here and a text in the next row; both must be read back from the
        // session as text.
        QTest::newRow("other role with message")
            << QByteArray(
                   R"({"success":true,"message":"Use the admin panel","data":{"id":7,"role":"admin","mobile":"9123456780","name":"Head Office"}})")
            << "Use the admin panel"
            << "7";
        // The role is compared with its case: "Franchise" is not "franchise", so this party is
        // refused, though its id is stored.
        QTest::newRow("other role without message")
            << QByteArray(
                   R"({"success":true,"data":{"id":"8","role":"Franchise","mobile":"9123456780","name":"X"}})")
            << "Invalid credentials"
            << "8";
        QTest::newRow("refusal with message")
            << QByteArray(R"({"success":false,"message":"Wrong password"})") << "Wrong password"
            << "";
        QTest::newRow("refusal without message")
            << QByteArray(R"({"success":false})") << "Invalid credentials"
            << "";
        // Only the JSON boolean counts as success. The text "true" is a refusal, and the id beside
        // it is not stored.
        QTest::newRow("success as text")
            << QByteArray(R"({"success":"true","data":{"id":1,"role":"franchise"}})") << "Invalid credentials"
            << "";
        QTest::newRow("data of the wrong shape")
            << QByteArray(R"({"success":true,"data":[1,2]})") << "Invalid credentials"
            << "";
        // Only the start of the message is fixed, because what follows it describes the parsing
        // failure.
        QTest::newRow("not json") << QByteArray("<html>502 Bad Gateway</html>") << "Error: "
                                  << "";
        QTest::newRow("empty body") << QByteArray() << "Error: "
                                    << "";
    }
    void refusals() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        QFETCH(QString, storedId);
        ScriptedServer server;
        server.answer(loginPath, answer);
        AppFixture app(server.baseUrl());
        LoginPage login = openLogin(app);
        type(login.mobile, QStringLiteral("9123456780"));
        type(login.password, QStringLiteral("secret1"));
        QTest::mouseClick(login.button, Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty(); }));
        QVERIFY2(app.snacks.first().startsWith(message), qPrintable(app.snacks.first()));
        // After a refusal the same page stays on top with both fields as typed, and the button,
        // hidden while busy, is back for another try.
        QCOMPARE(app.context().navigator().top(), login.page);
        QCOMPARE(login.mobile->text(), QStringLiteral("9123456780"));
        QCOMPARE(login.password->text(), QStringLiteral("secret1"));
        QVERIFY(login.button->isVisible());
        // A successful answer stores the party before its role is checked.
        QCOMPARE(app.context().session().readOr(QStringLiteral("user_id"), {}), storedId);
    }

    void unreachableServer() {
        AppFixture app(QStringLiteral("http://127.0.0.1:1/"));
        LoginPage login = openLogin(app);
        type(login.mobile, QStringLiteral("9876543210"));
        type(login.password, QStringLiteral("secret1"));
        QTest::mouseClick(login.button, Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty(); }));
        QVERIFY(app.snacks.first().startsWith(QStringLiteral("Error: ")));
        // "Error: " is 7 characters long, so a longer message proves that a reason follows it.
        QVERIFY(app.snacks.first().size() > 7);
        QCOMPARE(login.mobile->text(), QStringLiteral("9876543210"));
    }

    void aSecondPressWhileBusySendsNothing() {
        ScriptedServer server;
        // The last value holds the answer back until server.release(), which keeps the page busy
        // for as long as the test needs.
        server.answer(loginPath, {R"({"success":false})", "application/json", 200, true});
        AppFixture app(server.baseUrl());
        LoginPage login = openLogin(app);
        type(login.mobile, QStringLiteral("9876543210"));
        type(login.password, QStringLiteral("secret1"));
        QTest::mouseClick(login.button, Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return server.count(loginPath) == 1; }));
        QVERIFY(login.page->state().busy());
        QVERIFY(!login.button->isVisible());
        // With the button hidden, two ways to submit remain: Return in the password field and a
        // direct call. Both must be ignored while the first request is in flight.
        QTest::keyClick(login.password, Qt::Key_Return);
        login.page->state()._login(login.mobile->text(), login.password->text());
        server.release();
        QVERIFY(app.waitFor([&] { return !login.page->state().busy(); }));
        QCOMPARE(server.count(loginPath), 1);
        QVERIFY(login.button->isVisible());
    }

    void anAnswerAfterThePageClosedIsDropped() {
        ScriptedServer server;
        // This answer would log the party in if it were accepted, so a stored id or a dashboard on
        // top would show that it was not dropped.
        server.answer(
            loginPath,
            {R"({"success":true,"data":{"id":5,"role":"franchise","mobile":"9876543210","name":"A"}})",
             "application/json", 200, true});
        AppFixture app(server.baseUrl());
        LoginPage login = openLogin(app);
        type(login.mobile, QStringLiteral("9876543210"));
        type(login.password, QStringLiteral("secret1"));
        QTest::mouseClick(login.button, Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return server.count(loginPath) == 1; }));
        QWidget* elsewhere = app.leaveWithAnswerInFlight(server, loginPath);
        QVERIFY(elsewhere);
        QCOMPARE(app.context().navigator().top(), elsewhere);
        QVERIFY(app.snacks.isEmpty());
        // The key must be absent altogether; an empty text stored under it would fail here too.
        QCOMPARE(app.context().session().read(QStringLiteral("user_id")), std::nullopt);
    }

    // A backend that gives a token at login gets it back on every request to it, ends the session
    // with a 401 (the login page again, said once) and never sees it again after Logout. One that
    // gives none (the plain contract) gets no header, and its 401 is an answer like another.
    void sessionFromLoginToItsEnd_data() {
        QTest::addColumn<bool>("withToken");
        QTest::newRow("backend gives a token") << true;
        QTest::newRow("plain contract") << false;
    }
    void sessionFromLoginToItsEnd() {
        QFETCH(bool, withToken);
        const QString token = QStringLiteral("S3ss10n-t0ken_fr0m-l0g1n");
        const QByteArray party =
            R"("data":{"id":5,"role":"franchise","mobile":"9876543210","name":"Asha Stores"}})";
        ScriptedServer server;
        // Both variants end in the same party data. The token row puts the token and its lifetime
        // before it, the plain row only the success flag.
        server.answer(loginPath, (withToken ? R"({"success":true,"token":")" + token.toUtf8() +
                                                  R"(","token_expires_in":3600,)"
                                            : QByteArray(R"({"success":true,)")) +
                                     party);
        const QString customersPath = QStringLiteral("/API/alluserdata.php");
        server.answer(customersPath,
                      {R"({"success":false,"message":"Session expired"})", "application/json", 401});
        AppFixture app(server.baseUrl());
        app.context().messenger().setSnackDuration(20);
        Navigator& navigator = app.context().navigator();
        // Settling after the dashboard appears lets its own requests reach the server, so the
        // headers counted next include them.
        const auto logIn = [&] {
            LoginPage login = openLogin(app);
            type(login.mobile, QStringLiteral("9876543210"));
            type(login.password, QStringLiteral("secret1"));
            QTest::mouseClick(login.button, Qt::LeftButton);
            return app.waitFor([&] { return qobject_cast<Franchisedashboard*>(navigator.top()); }) &&
                   app.settle();
        };
        const QString bearer = withToken ? QStringLiteral("Bearer ") + token : QString();
        // Gives the Authorization header of the requests from the given index on. A request
        // without one adds an empty string, so the list keeps one entry per request.
        const auto sentSince = [&](qsizetype from) {
            QStringList headers;
            const auto requests = server.requests();
            for (qsizetype i = from; i < requests.size(); ++i)
                headers << requests[i].header(QStringLiteral("Authorization"));
            return headers;
        };

        QVERIFY(logIn());
        const QStringList afterLogin = sentSince(0);
        QCOMPARE(afterLogin.first(), QString()); // the login itself carries none
        // More than two requests means that at least two followed the login. With four in all,
        // mid(1) has three entries and is compared with three copies of the bearer text.
        QVERIFY(afterLogin.size() > 2);
        QCOMPARE(afterLogin.mid(1), QStringList(afterLogin.size() - 1, bearer));

        app.snacks.clear();
        navigator.push(app.context().screens().destination(destinations::sellManually));
        // Opening this page asks for the customers, which the server answers with 401 in both
        // rows. Only the token row may treat that as the end of the session.
        QVERIFY(app.waitFor([&] { return server.count(customersPath) == 1; }));
        QVERIFY(app.settle());
        if (withToken) {
            QVERIFY(app.waitFor([&] { return qobject_cast<Login*>(navigator.top()); }));
            QCOMPARE(navigator.depth(), 1);
            QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty(); }));
            QVERIFY(app.settle());
            // The whole list is compared after settling, so a second copy of the message would
            // fail the test.
            QCOMPARE(app.snacks, QStringList{QStringLiteral("Your session has ended. Please log in again.")});
            QVERIFY(!app.context().api().hasSession());
            // Logged in again, then out through the side menu's Logout: nothing carries it any more.
            QVERIFY(logIn());
            QVERIFY(app.context().api().hasSession());
            navigator.clearAndShow(app.context().screens().destination(destinations::logout));
            QVERIFY(!app.context().api().hasSession());
            // Settling sends one request of its own. It must be the only one after logout, and it
            // must carry no header.
            const qsizetype before = server.requests().size();
            QVERIFY(app.settle());
            QCOMPARE(sentSince(before), QStringList{QString()});
        } else {
            // Without a token the 401 ends nothing: the page stays open above the dashboard.
            QCOMPARE(navigator.depth(), 2);
            QVERIFY(!app.snacks.contains(QStringLiteral("Your session has ended. Please log in again.")));
        }
        for (const QString& line : app.logLines())
            QVERIFY2(!line.contains(token), "the session token reached the log");
    }

    void bothLayouts() {
        AppFixture app(QStringLiteral("http://127.0.0.1:1/"), {1280, 800});
        LoginPage login = openLogin(app);
        QVERIFY(find::shows(login.page, QStringLiteral("Kivora Party")));
        type(login.mobile, QStringLiteral("98765"));
        app.resize(400);
        QVERIFY(!find::shows(login.page, QStringLiteral("Kivora Party")));
        // The text typed in the wide layout is still in the same field after narrowing, so a
        // change of layout must not rebuild the fields.
        QCOMPARE(login.mobile->text(), QStringLiteral("98765"));
        QVERIFY(find::button(login.page, QStringLiteral("Forgot Password?")));
        QVERIFY(find::button(login.page, QStringLiteral("Register Now")));
    }
};

QTEST_MAIN(LoginTests)
#include "login_tests.moc"
