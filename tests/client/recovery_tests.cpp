/*
 * Drives the password recovery and change screens with keys and clicks, then checks what they show
 * and what they send. Mail goes to one SMTP server process that lives for the whole run, so tests
 * that count mail compare with a count taken just before their own send. HTTP requests meet a
 * ScriptedServer with prepared answers or, in the last two tests, a backend process. Each test
 * builds its own AppFixture, whose snacks, log lines and navigator depth tell how a step ended.
 * Time moves through a MovedClock wherever the countdown matters, and results that need the event
 * loop are awaited with waitFor.
 */
#include "app_fixture.h"
#include "backend_process.h"
#include "platform/otp_sender.h"
#include "screens/account/forgot_password.h"
#include "screens/account/franchisefp.h"
#include "screens/account/login.h"
#include "screens/account/reset_password.h"
#include "scripted_server.h"
#include "shell/navigator.h"
#include "shell/screens.h"
#include "smtp_server_process.h"
#include "test_doubles.h"

#include <QAction>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

// The reset screen and the change-password screen both post here, so a count of 0 on this path
// proves that neither has changed a password.
const QString resetPath = QStringLiteral("/API/forgot_password_franchise.php");
const QString sendCodePath = QStringLiteral("/API/send_reset_code.php");
const QString checkCodePath = QStringLiteral("/API/check_reset_code.php");
const QString shop = QStringLiteral("shop@example.test");

// Reads the first part of the message as HTML and takes six digits that stand alone between two
// tags: "<b> 482913 </b>" gives 482913, while a six-digit colour inside a tag's attribute does not
// match. A message without parts, or without such digits, gives an empty string.
QString codeIn(const QJsonObject& message) {
    static const QRegularExpression digits(QStringLiteral(">\\s*([0-9]{6})\\s*<"));
    const QString html = message[u"parts"].toArray().at(0).toObject()[u"content"].toString();
    return digits.match(html).captured(1);
}

// A null field fails the test here instead of crashing in clear(). The failed check leaves only
// this helper, so the calling test goes on with the failure recorded.
void type(QLineEdit* field, const QString& text) {
    QVERIFY(field);
    // Keys are inserted into what the field already holds; without this, a second code typed into
    // the same field would be joined to the first.
    field->clear();
    QTest::keyClicks(field, text);
}

// Looks the button up by name at each call, since a screen's main button changes its name as the
// screen moves on. The enabled check matters because a click on a disabled button does nothing,
// and the test would then fail at some later wait that hides the reason.
void click(QWidget* root, const QString& name) {
    QAbstractButton* button = find::button(root, name);
    QVERIFY2(button, qPrintable(QStringLiteral("no button ") + name));
    QVERIFY2(button->isEnabled(), qPrintable(name + QStringLiteral(" is disabled")));
    QTest::mouseClick(button, Qt::LeftButton);
}

// Matches the end of the text, which "Show password" and "Hide password" share, so the action is
// found in either state. Null if the field has no such action.
QAction* eyeOf(QLineEdit* edit) {
    for (QAction* action : edit->actions())
        if (action->text().endsWith(QStringLiteral(" password")))
            return action;
    return nullptr;
}

// The newest request on the reset path, or an empty Json if there was none; callers check the
// request count first.
Json sentBody(const ScriptedServer& server) {
    const auto requests = server.requests(resetPath);
    return requests.isEmpty() ? Json() : Json::parse(requests.last().body.toStdString());
}

// An environment variable set for the life of a test.
struct EnvironmentValue {
    // Declare it before the AppFixture or BackendProcess that should see the value: locals are
    // destroyed in reverse order, so the variable then also outlasts them.
    EnvironmentValue(const char* name, const char* value)
        : name(name) {
        // The environment gets its own copy of the value, so the caller may pass the buffer of a
        // temporary.
        qputenv(name, value);
    }
    // The variable is removed, not put back to what it held before.
    ~EnvironmentValue() { qunsetenv(name); }
    // Only the pointer is kept, for the destructor: the name must outlive the object, as a string
    // literal does.
    const char* name;
};

// A login page at the bottom of the stack with `page` pushed on it, as the user reaches it.
template <typename Page> Page* onLogin(AppFixture& app, QWidget* page) {
    // The login page alone is depth 1 and the pushed page makes it 2. Tests read from this depth
    // whether a screen has closed or stayed.
    app.open<Login>();
    app.context().navigator().push(page);
    QApplication::processEvents();
    // Null if the page is not a Page, which callers that check the result report as a failure.
    return qobject_cast<Page*>(page);
}

} // namespace

// A test with rows builds its server and AppFixture anew for each row, so snacks and request
// counts start empty and can be compared exactly. Only the SMTP server carries over.
class RecoveryTests : public QObject {
    Q_OBJECT

    std::unique_ptr<SmtpServerProcess> m_smtp;

    // The context owns the clock; the pointer returned is for moving it and is good only while the
    // app keeps that clock. Tests call this before they open the screen, so its countdown runs on
    // the moved clock from the start.
    MovedClock* useMovedClock(AppFixture& app) {
        auto clock = std::make_unique<MovedClock>();
        // Taken before the move below, which leaves the unique_ptr empty.
        MovedClock* moved = clock.get();
        app.context().setClock(std::move(clock));
        return moved;
    }

    // The code of the newest message that reached the SMTP server.
    QString lastCode() const {
        // The server keeps messages from earlier tests too, so wait for your own message before
        // calling this, or an older code comes back.
        const auto messages = m_smtp->messages();
        return messages.isEmpty() ? QString() : codeIn(messages.last());
    }

private Q_SLOTS:
    // Started once for all tests: its messages and transcript only grow, and no test may expect
    // them to be empty.
    void initTestCase() { m_smtp = std::make_unique<SmtpServerProcess>(); }
    void cleanupTestCase() { m_smtp.reset(); }

    // The whole recovery without a backend: send, count down, resend, refuse a blank and an
    // outdated code, then hand over to the reset screen. The backend address is port 1 of this
    // machine, where the test starts no server, so no step may depend on one.
    void codeCountdownAndHandOver() {
        AppFixture app(QStringLiteral("http://127.0.0.1:1/"), {400, 800});
        MovedClock* clock = useMovedClock(app);
        app.context().messenger().setSnackDuration(20); // several snacks follow each other here
        app.context().otpSender().setSettings(m_smtp->settings());
        auto* page = app.open<FranchiseFP>();
        QVERIFY(!find::field(page, QStringLiteral("Enter OTP")));

        // The blanks typed around the address and the mobile number must be trimmed: the snack
        // below names the bare address, and the reset screen later gets the bare number.
        type(find::field(page, QStringLiteral("Enter Email")),
             QStringLiteral(" ") + shop + QStringLiteral(" "));
        type(find::field(page, QStringLiteral("Enter Registered Mobile Number")),
             QStringLiteral(" 9876543210  "));
        const qsizetype before = m_smtp->messages().size();
        click(page, QStringLiteral("Send OTP"));
        // Read straight after the click, before any events run: the send has begun but cannot have
        // ended, and the screen must already say so.
        QVERIFY(page->state().busy());
        QVERIFY(app.waitFor([&] { return app.snacks.contains(QStringLiteral("OTP sent to ") + shop); }));
        QCOMPARE(m_smtp->messages().size(), before + 1);
        // Kept to prove after the resend that this code no longer counts.
        const QString firstCode = lastCode();
        QVERIFY(!firstCode.isEmpty());

        // The countdown reads the clock each second.
        QLabel* countdown = find::label(page, QStringLiteral("Resend in 100 sec"));
        // Found once by its first text and then held by pointer, because the text it was found by
        // changes with the next tick.
        QVERIFY(countdown);
        // A screen reader is given the accessible name, so it has to follow the text at each tick,
        // not just at the start.
        QCOMPARE(countdown->accessibleName(), countdown->text());
        QVERIFY(!find::button(page, QStringLiteral("Resend OTP")));
        QVERIFY(find::field(page, QStringLiteral("Enter OTP")));
        QVERIFY(find::button(page, QStringLiteral("Verify OTP")));
        // Moving the clock changes nothing on screen by itself; the page's next tick has to read
        // it, hence the wait.
        clock->advance(1000);
        QVERIFY(app.waitFor([&] { return countdown->text() == QStringLiteral("Resend in 99 sec"); }));
        QCOMPARE(countdown->accessibleName(), QStringLiteral("Resend in 99 sec"));
        // With the second above this makes 100 s in all, which is the end of the countdown.
        clock->advance(99'000);
        QVERIFY(app.waitFor([&] { return find::shows(page, QStringLiteral("Didn't receive OTP?")); }));
        // Asks whether the label is hidden within the page, whatever the state of the window
        // around it.
        QVERIFY(!countdown->isVisibleTo(page));
        QCOMPARE(page->state().countdown(), 0);

        // A resend starts again at 100 and leaves only the newest code valid.
        click(page, QStringLiteral("Resend OTP"));
        // The server can hold the message before the client has finished its side of the exchange,
        // so both ends are awaited.
        QVERIFY(
            app.waitFor([&] { return m_smtp->messages().size() == before + 2 && !page->state().busy(); }));
        QVERIFY(find::shows(page, QStringLiteral("Resend in 100 sec")));
        const QString code = lastCode();
        // The refusal of the first code below means something only if the two codes differ.
        QVERIFY(!code.isEmpty() && code != firstCode);

        QLineEdit* otp = find::field(page, QStringLiteral("Enter OTP"));
        // Blanks count as no code at all: the user is asked for one instead of being told that it
        // is wrong.
        type(otp, QStringLiteral("   "));
        click(page, QStringLiteral("Verify OTP"));
        QVERIFY(app.waitFor([&] { return app.snacks.contains(QStringLiteral("Enter OTP")); }));
        type(otp, firstCode);
        click(page, QStringLiteral("Verify OTP"));
        QVERIFY(app.waitFor([&] { return app.snacks.contains(QStringLiteral("Invalid or expired OTP")); }));
        QCOMPARE(app.context().navigator().top(), page);

        // Watches the page without owning it. After the hand-over `page` and `otp` may dangle, so
        // from there on only this pointer is asked.
        QPointer<FranchiseFP> gone(page);
        type(otp, QStringLiteral("  ") + code + QStringLiteral(" "));
        // Return must do what the Verify button does. The code is compared inside the program, so
        // the next line can look for the reset screen without waiting.
        QTest::keyClick(otp, Qt::Key_Return);
        auto* reset = qobject_cast<ResetPassword*>(app.context().navigator().top());
        QVERIFY(reset);
        QCOMPARE(reset->state().mobile(), QStringLiteral("9876543210"));
        QCOMPARE(app.context().navigator().depth(), 1); // replaced, not stacked
        // The replaced screen must really be destroyed, not merely hidden, and that may happen
        // only once events run.
        QVERIFY(app.waitFor([&] { return gone.isNull(); }));
        for (const QString& line : app.logLines())
            QVERIFY2(!line.contains(code) && !line.contains(firstCode), "a code reached the log");
    }

    // The countdown counts seconds as they pass, rounded to the nearest: a tick a little early still
    // takes its second off, 0 comes at 100 s, and setting the computer's clock moves nothing.
    void countdownCountsElapsedSeconds() {
        AppFixture app(QStringLiteral("http://127.0.0.1:1/"), {400, 800});
        MovedClock* clock = useMovedClock(app);
        app.context().otpSender().setSettings(m_smtp->settings());
        auto* page = app.open<FranchiseFP>();
        type(find::field(page, QStringLiteral("Enter Email")), shop);
        type(find::field(page, QStringLiteral("Enter Registered Mobile Number")),
             QStringLiteral("9876543210"));
        click(page, QStringLiteral("Send OTP"));
        QVERIFY(app.waitFor([&] { return page->state().otpSent() && !page->state().busy(); }));
        // The starting point for the steps below: nothing has been added to the clock yet.
        QCOMPARE(page->state().countdown(), 100);
        struct Step {
            // The total reading of the elapsed clock at this step, not the time since the step
            // before.
            qint64 elapsedMs;
            qint64 clockSetMs; // the computer's clock set on (or back) meanwhile
            int shown;
        };
        // The number shown is 100 less the elapsed seconds, rounded to the nearest: 1490 ms counts
        // as 1 s and shows 99, 1510 ms as 2 s and shows 98, 99400 ms as 99 s and shows 1. The two
        // rows with a set clock move the time of day back an hour and on by a day, and still lose
        // only the seconds that passed.
        const Step steps[] = {
            {990, 0, 99},
            {1'490, 0, 99},
            {1'510, 0, 98},
            {30'000, -3'600'000, 70},
            {31'000, 86'400'000, 69},
            {99'400, 0, 1},
            {99'990, 0, 0},
        };
        for (const Step& step : steps) {
            // The time of day moves by the time passed plus the setting. In the fourth row that is
            // 30000 - 1510 - 3600000 = -3571510 ms, so it jumps back while elapsed time goes on.
            // This has to come before the next line, which overwrites the old elapsed reading used
            // here.
            clock->at = clock->at.addMSecs(step.elapsedMs - clock->elapsedMs + step.clockSetMs);
            clock->elapsedMs = step.elapsedMs;
            QVERIFY2(
                app.waitFor([&] { return page->state().countdown() == step.shown; }),
                qPrintable(
                    QStringLiteral("at %1 ms shows %2").arg(step.elapsedMs).arg(page->state().countdown())));
        }
        // The last step ended at 0, and only then is a resend offered.
        QVERIFY(find::button(page, QStringLiteral("Resend OTP")));
    }

    // The mail settings are read each time the screen opens: a changed server, user or sender needs
    // no restart.
    void mailSettingsAreReadAtEachOpening() {
        AppFixture app(QStringLiteral("http://127.0.0.1:1/"), {400, 800});
        // Both rounds share one app: the second host can only show up if opening the screen read
        // the environment again.
        for (const QString& host : {QStringLiteral("first.mail.test"), QStringLiteral("second.mail.test")}) {
            qputenv("PARTY_SMTP_HOST", host.toUtf8());
            qputenv("PARTY_SMTP_USER", ("codes@" + host).toUtf8());
            qputenv("PARTY_SMTP_SENDER", ("shop@" + host).toUtf8());
            app.open<FranchiseFP>();
            // Fetched anew in each round, after the screen has opened, because the opening is what
            // brings the new settings in.
            const SmtpSettings& used = app.context().otpSender().settings();
            QCOMPARE(used.host, host);
            QCOMPARE(used.user, QStringLiteral("codes@") + host);
            QCOMPARE(used.senderAddress(), QStringLiteral("shop@") + host);
        }
        // The environment belongs to the process, so values left set would still be there for the
        // tests that follow.
        for (const char* variable : {"PARTY_SMTP_HOST", "PARTY_SMTP_USER", "PARTY_SMTP_SENDER"})
            qunsetenv(variable);
    }

    // QTest calls this once and then runs sendChecks for each row. A row says what is typed,
    // whether an SMTP password is set, the single snack expected and whether a mail goes out.
    void sendChecks_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<bool>("withPassword");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<bool>("mailed");
        QTest::newRow("no email") << "  "
                                  << "9876543210" << true << "Enter email" << false;
        QTest::newRow("no mobile") << shop << "" << true << "Enter valid mobile number" << false;
        // Eleven characters are typed, but the blanks are trimmed before counting, which leaves
        // nine.
        QTest::newRow("9 characters")
            << shop << " 987654321 " << true << "Enter valid mobile number" << false;
        // Only the length is checked: "98-765 4x1" has ten characters counting the dash, the blank
        // and the letter, so it passes.
        QTest::newRow("10 characters of any kind")
            << shop << "98-765 4x1" << true << QStringLiteral("OTP sent to ") + shop << true;
        // Both fields are valid, so the form lets the send start and the sender itself refuses it.
        QTest::newRow("SMTP password unset")
            << shop << "9876543210" << false << "Failed to send OTP" << false;
        // A second header or a second recipient never reaches the mail server.
        QTest::newRow("address with CR/LF") << shop + QStringLiteral("\r\nBcc: all@example.test")
                                            << "9876543210" << true << "Failed to send OTP" << false;
        // In a mail header a comma separates addresses, so this text would name two recipients.
        QTest::newRow("address with a comma") << shop + QStringLiteral(",all@example.test") << "9876543210"
                                              << true << "Failed to send OTP" << false;
    }
    void sendChecks() {
        QFETCH(QString, email);
        QFETCH(QString, mobile);
        QFETCH(bool, withPassword);
        QFETCH(QString, snack);
        QFETCH(bool, mailed);
        AppFixture app(QStringLiteral("http://127.0.0.1:1/"));
        // A copy, so that clearing the password for one row leaves the server's own settings as
        // they were for the others.
        SmtpSettings settings = m_smtp->settings();
        if (!withPassword)
            settings.password.clear();
        app.context().otpSender().setSettings(settings);
        auto* page = app.open<FranchiseFP>();
        // A pasted address can hold a line break, which keys cannot type (Return sends the form).
        if (email.contains(u'\n'))
            find::field(page, QStringLiteral("Enter Email"))->setText(email);
        else
            type(find::field(page, QStringLiteral("Enter Email")), email);
        type(find::field(page, QStringLiteral("Enter Registered Mobile Number")), mobile);
        const qsizetype before = m_smtp->messages().size();
        // Counted beside the messages, because a conversation that is broken off adds to the
        // transcript without ever delivering a message.
        const qsizetype heard = m_smtp->transcript().size();
        click(page, QStringLiteral("Send OTP"));
        // A snack alone is not enough: the state is read below, and it is settled only when no
        // send is running.
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty() && !page->state().busy(); }));
        // Comparing the whole list also rules out a second snack, such as a success shown after
        // the failure.
        QCOMPARE(app.snacks, QStringList{snack});
        QCOMPARE(m_smtp->messages().size(), before + (mailed ? 1 : 0));
        // Refused before any connection: the server heard nothing.
        QCOMPARE(m_smtp->transcript().size() > heard, mailed);
        QCOMPARE(page->state().otpSent(), mailed);
        // Until a send succeeds the main button still offers to send.
        QVERIFY(find::button(page, mailed ? QStringLiteral("Verify OTP") : QStringLiteral("Send OTP")));
    }

    // Sending and going back to the login page are separate columns, because a refusal by the
    // server is sent and yet stays on the screen.
    void reset_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<bool>("backToLogin");
        // The server is ready to say yes, so if the length check let this through, the success
        // snack and the request count would both give it away.
        QTest::newRow("5 characters") << "abcde" << QByteArray(R"({"success":true})")
                                      << "Minimum 6 characters required" << false << false;
        // Seven characters as typed, but four without the blanks: it passes only because the
        // password is not trimmed, neither for the length check nor in the request.
        QTest::newRow("blanks around, sent as typed") << " abcd  " << QByteArray(R"({"success":true})")
                                                      << "Password changed successfully" << true << true;
        QTest::newRow("exactly 6 characters ending in two blanks")
            << "abcd  " << QByteArray(R"({"success":true})") << "Password changed successfully" << true
            << true;
        QTest::newRow("refused with message")
            << "secret1" << QByteArray(R"({"success":false,"message":"Mobile number not registered"})")
            << "Mobile number not registered" << true << false;
        // Success has to be the JSON value true. The text "true" is a refusal and, as no message
        // comes with it, the screen falls back to its own word.
        QTest::newRow("refused without message")
            << "secret1" << QByteArray(R"({"success":"true"})") << "Failed" << true << false;
    }
    // Runs one row on a reset screen above the login page: the snack, the request count, the body
    // sent and the depth must all agree with the row.
    void reset() {
        QFETCH(QString, password);
        QFETCH(QByteArray, answer);
        QFETCH(QString, snack);
        QFETCH(bool, sent);
        QFETCH(bool, backToLogin);
        ScriptedServer server;
        server.answer(resetPath, answer);
        AppFixture app(server.baseUrl(), {400, 800});
        auto* page =
            onLogin<ResetPassword>(app, app.context().screens().resetPassword(QStringLiteral("9876543210")));
        QVERIFY(page);
        QLineEdit* field = find::field(page, QStringLiteral("New Password"));
        QVERIFY(field);
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        type(field, password);
        click(page, QStringLiteral("Update Password"));
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty(); }));
        QCOMPARE(app.snacks, QStringList{snack});
        QCOMPARE(server.count(resetPath), sent ? 1 : 0);
        if (sent) {
            // Safe to take the last request here, since the count above has shown that there is
            // exactly one.
            const auto request = server.requests(resetPath).last();
            // Only the start is compared, because a charset may follow the media type.
            QVERIFY(request.header(QStringLiteral("Content-Type"))
                        .startsWith(QStringLiteral("application/json")));
            const Json body = sentBody(server);
            QCOMPARE(QString::fromStdString(body["mobile"]), QStringLiteral("9876543210"));
            QCOMPARE(QString::fromStdString(body["new_password"]), password);
        }
        // Depth 1 means that the screen closed and uncovered the login page; 2 means that it
        // stayed.
        QCOMPARE(app.context().navigator().depth(), backToLogin ? 1 : 2);
        if (!backToLogin) {
            // A refused reset must leave the form usable, with the busy state over and the button
            // enabled again.
            QVERIFY(!page->state().busy());
            QVERIFY(find::button(page, QStringLiteral("Update Password"))->isEnabled());
            QCOMPARE(field->text(), password); // left as typed for another try
        }
    }

    // The server replies, but with a page of HTML instead of JSON. That is reported as an error,
    // and the screen stays open.
    void resetFailsOnUnreadableAnswer() {
        ScriptedServer server;
        server.answer(resetPath, QByteArray("<html>oops</html>"));
        AppFixture app(server.baseUrl());
        auto* page =
            onLogin<ResetPassword>(app, app.context().screens().resetPassword(QStringLiteral("9876543210")));
        type(find::field(page, QStringLiteral("New Password")), QStringLiteral("secret1"));
        click(page, QStringLiteral("Update Password"));
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty(); }));
        // Only the prefix is fixed; what follows describes the failure and is printed if the check
        // fails.
        QVERIFY2(app.snacks.last().startsWith(QStringLiteral("Error: ")), qPrintable(app.snacks.last()));
        QCOMPARE(app.context().navigator().depth(), 2);
    }

    // Rows that must not send still carry a successful answer, so a request sent by mistake would
    // show as success. The mark "-" stands for no stored mobile and is never written to the
    // session.
    void change_data() {
        QTest::addColumn<QString>("storedMobile"); // "-": none stored
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<QString>("sentPassword"); // empty: nothing sent
        QTest::addColumn<bool>("closes");
        const QByteArray ok = R"({"success":true,"message":"Password updated successfully"})";
        // One character is enough on this screen, unlike the minimum of six on the reset screen.
        // The snack is the screen's own wording, which differs in its capitals from the message in
        // the answer.
        QTest::newRow("one character twice") << "9876543210"
                                             << "a"
                                             << "a" << ok << "Password Updated Successfully"
                                             << "a" << true;
        // Both fields are trimmed to "secret1" before they are compared, so the uneven blanks are
        // no mismatch, and the trimmed text is what gets sent.
        QTest::newRow("compared and sent trimmed") << "9876543210"
                                                   << " secret1 "
                                                   << "secret1 " << ok << "Password Updated Successfully"
                                                   << "secret1" << true;
        QTest::newRow("mismatch") << "9876543210"
                                  << "secret1"
                                  << "secret2" << ok << "Passwords do not match"
                                  << "" << false;
        // Three blanks are trimmed to nothing, and the check for empty fields comes before the
        // comparison: the user hears of a missing field, not of a mismatch.
        QTest::newRow("blank confirmation") << "9876543210"
                                            << "secret1"
                                            << "   " << ok << "All fields are required"
                                            << "" << false;
        // The mobile field is read-only, so nothing can be typed to fill it, and it counts as one
        // of the required fields.
        QTest::newRow("no stored mobile") << "-"
                                          << "secret1"
                                          << "secret1" << ok << "All fields are required"
                                          << "" << false;
        QTest::newRow("refused without message")
            << "9876543210"
            << "secret1"
            << "secret1" << QByteArray(R"({"success":false})") << "Failed"
            << "secret1" << false;
    }
    void change() {
        QFETCH(QString, storedMobile);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QByteArray, answer);
        QFETCH(QString, snack);
        QFETCH(QString, sentPassword);
        QFETCH(bool, closes);
        ScriptedServer server;
        server.answer(resetPath, answer);
        AppFixture app(server.baseUrl());
        // Written before the screen is made, since the screen takes the number from the session.
        if (storedMobile != QStringLiteral("-"))
            app.context().session().write(QStringLiteral("mobile"), storedMobile);
        auto* page = onLogin<ForgotPassword>(app, app.context().screens().changePassword());
        QVERIFY(page);
        QLineEdit* mobile = find::field(page, QStringLiteral("Mobile Number"));
        QVERIFY(mobile && mobile->isReadOnly());
        QCOMPARE(mobile->text(), storedMobile == QStringLiteral("-") ? QString() : storedMobile);
        type(find::field(page, QStringLiteral("New Password")), password);
        type(find::field(page, QStringLiteral("Confirm Password")), confirm);
        click(page, QStringLiteral("Change Password"));
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty(); }));
        QCOMPARE(app.snacks, QStringList{snack});
        QCOMPARE(server.count(resetPath), sentPassword.isEmpty() ? 0 : 1);
        if (!sentPassword.isEmpty()) {
            const Json body = sentBody(server);
            QCOMPARE(QString::fromStdString(body["mobile"]), storedMobile);
            // The expected value has its own column because, with trimming, it can differ from
            // what was typed.
            QCOMPARE(QString::fromStdString(body["new_password"]), sentPassword);
        }
        // A screen that closes may do so only after its snack has appeared, hence the wait; where
        // it stays, the depth is 2 from the start.
        QVERIFY(app.waitFor([&] { return app.context().navigator().depth() == (closes ? 1 : 2); }));
    }

    // Left with the answer on its way, either password screen drops it: nothing is said.
    void lateAnswersAreDropped_data() {
        QTest::addColumn<bool>("reset");
        QTest::newRow("change password") << false;
        QTest::newRow("reset password") << true;
    }
    void lateAnswersAreDropped() {
        QFETCH(bool, reset);
        ScriptedServer server;
        server.answer(resetPath, {R"({"success":true})", "application/json", 200, true});
        AppFixture app(server.baseUrl());
        app.context().session().write(QStringLiteral("mobile"), QStringLiteral("9876543210"));
        // Handled as a plain QWidget, because the rest of the test needs only the fields and
        // buttons that it finds by name.
        QWidget* page = reset ? app.context().screens().resetPassword(QStringLiteral("9876543210"))
                              : app.context().screens().changePassword();
        QVERIFY(onLogin<QWidget>(app, page));
        type(find::field(page, QStringLiteral("New Password")), QStringLiteral("secret1"));
        if (!reset)
            type(find::field(page, QStringLiteral("Confirm Password")), QStringLiteral("secret1"));
        click(page, reset ? QStringLiteral("Update Password") : QStringLiteral("Change Password"));
        // The request must have reached the server before the screen is left; otherwise no answer
        // would be on its way and the test would prove nothing.
        QVERIFY(app.waitFor([&] { return server.count(resetPath) == 1; }));
        // Leaves the password screen, so `page` is not used from here on; the checks look only at
        // the screen that took its place.
        QWidget* other = app.leaveWithAnswerInFlight(server, resetPath);
        QVERIFY(other);
        QCOMPARE(app.context().navigator().top(), other);
        QVERIFY(app.snacks.isEmpty());
    }

    // Triggers each field's eye and checks the echo mode together with the action's text, which
    // names what the next click will do.
    void changeEyesShowAndHide() {
        AppFixture app(QStringLiteral("http://127.0.0.1:1/"));
        auto* page = onLogin<ForgotPassword>(app, app.context().screens().changePassword());
        for (const QString& name : {QStringLiteral("New Password"), QStringLiteral("Confirm Password")}) {
            QLineEdit* field = find::field(page, name);
            QVERIFY(field);
            QAction* eye = eyeOf(field);
            QVERIFY(eye);
            QCOMPARE(field->echoMode(), QLineEdit::Password);
            QCOMPARE(eye->text(), QStringLiteral("Show password"));
            eye->trigger();
            QCOMPARE(field->echoMode(), QLineEdit::Normal);
            QCOMPARE(eye->text(), QStringLiteral("Hide password"));
        }
        // Each eye belongs to its own field.
        eyeOf(find::field(page, QStringLiteral("New Password")))->trigger();
        // The first field is hidden again while the second still shows its text, which a state
        // shared by both eyes could not give.
        QCOMPARE(find::field(page, QStringLiteral("New Password"))->echoMode(), QLineEdit::Password);
        QCOMPARE(find::field(page, QStringLiteral("Confirm Password"))->echoMode(), QLineEdit::Normal);
    }

    // With the recovery on the server, the same screens ask the backend to mail and to check the code,
    // and the reset carries the ticket it gave for a correct one. No mail setting is needed here.
    void recoveryByServer() {
        // Set before the app and its screens exist; the check of byServer() below proves that the
        // screen took it up.
        const EnvironmentValue byServer("PARTY_RECOVERY_BY_SERVER", "true");
        ScriptedServer server;
        server.answer(sendCodePath,
                      R"({"success":true,"message":"If the address is on record, a code is on its way"})");
        // Two answers for one path are given out in order: the first check of a code is refused,
        // the second one brings the ticket.
        server.answer(checkCodePath, R"({"success":false,"message":"Wrong code"})");
        server.answer(checkCodePath, R"({"success":true,"ticket":"t1ck3t-0f-the-server"})");
        server.answer(resetPath, R"({"success":true})");
        AppFixture app(server.baseUrl(), {400, 800});
        app.context().messenger().setSnackDuration(20);
        MovedClock* clock = useMovedClock(app);
        auto* forgot = onLogin<FranchiseFP>(app, app.context().screens().forgotPassword());
        QVERIFY(forgot && forgot->state().byServer());
        type(find::field(forgot, QStringLiteral("Enter Email")), QStringLiteral(" ") + shop);
        type(find::field(forgot, QStringLiteral("Enter Registered Mobile Number")),
             QStringLiteral("9876543210 "));
        const qsizetype heard = m_smtp->transcript().size();
        click(forgot, QStringLiteral("Send OTP"));
        QVERIFY(app.waitFor([&] { return app.snacks.contains(QStringLiteral("OTP sent to ") + shop); }));
        // Compared byte for byte, which also shows that the blanks around the address and the
        // number were trimmed before sending.
        QCOMPARE(server.requests(sendCodePath).value(0).body,
                 QByteArray(R"({"mobile":"9876543210","email":"shop@example.test"})"));
        QCOMPARE(m_smtp->transcript().size(), heard); // mailed by the backend, not from here
        QVERIFY(find::shows(forgot, QStringLiteral("Resend in 100 sec")));
        clock->advance(1000);
        QVERIFY(app.waitFor([&] { return find::shows(forgot, QStringLiteral("Resend in 99 sec")); }));

        QLineEdit* otp = find::field(forgot, QStringLiteral("Enter OTP"));
        type(otp, QStringLiteral("111111"));
        click(forgot, QStringLiteral("Verify OTP"));
        QVERIFY(app.waitFor([&] { return app.snacks.contains(QStringLiteral("Invalid or expired OTP")); }));
        QCOMPARE(app.context().navigator().top(), forgot);
        // The script would accept any code at this point; that the right one was sent, without its
        // blanks, is shown by the request body checked below.
        type(otp, QStringLiteral(" 482913 "));
        click(forgot, QStringLiteral("Verify OTP"));
        ResetPassword* reset = nullptr;
        // The backend has to answer first, so the hand-over is awaited here. The cast gives null
        // while another screen is on top, and the assignment keeps the pointer once the reset
        // screen is there.
        QVERIFY(app.waitFor(
            [&] { return (reset = qobject_cast<ResetPassword*>(app.context().navigator().top())); }));
        QCOMPARE(server.requests(checkCodePath).value(1).body,
                 QByteArray(R"({"mobile":"9876543210","code":"482913"})"));
        QCOMPARE(reset->state().mobile(), QStringLiteral("9876543210"));
        QCOMPARE(app.context().navigator().depth(), 2); // replaced the forgot-password screen

        type(find::field(reset, QStringLiteral("New Password")), QStringLiteral("fresh-pass9"));
        click(reset, QStringLiteral("Update Password"));
        QVERIFY(app.waitFor([&] { return app.context().navigator().depth() == 1; }));
        // The ticket in this body is the one from the second check, so it has passed from the
        // forgot-password screen to the reset screen.
        QCOMPARE(
            server.requests(resetPath).value(0).body,
            QByteArray(
                R"({"mobile":"9876543210","new_password":"fresh-pass9","ticket":"t1ck3t-0f-the-server"})"));
        for (const QString& line : app.logLines())
            QVERIFY2(!line.contains(QStringLiteral("t1ck3t")) && !line.contains(QStringLiteral("482913")),
                     "the ticket or the code reached the log");
    }

    // The backend's refusals to send, a limit reached (429) among them, and its answers to a code that
    // carry no ticket: the screen stays where it was and says why.
    void recoveryByServerRefusals_data() {
        // An empty checkAnswer marks the rows in which the send itself is refused; the others get
        // as far as checking a code.
        QTest::addColumn<QByteArray>("sendAnswer");
        QTest::addColumn<int>("sendStatus");
        QTest::addColumn<QByteArray>("checkAnswer");
        QTest::addColumn<QString>("snack");
        const QByteArray sent = R"({"success":true})";
        QTest::newRow("refused with a message")
            << QByteArray(R"({"success":false,"message":"Not now"})") << 200 << QByteArray() << "Not now";
        QTest::newRow("refused without one")
            << QByteArray(R"({"success":false})") << 200 << QByteArray() << "Failed to send OTP";
        QTest::newRow("too many sends")
            << QByteArray(R"({"success":false,"message":"Try again in 10 minutes"})") << 429 << QByteArray()
            << "Try again in 10 minutes";
        // The HTTP status outweighs the body: with 429, a claim of success still counts as a
        // refusal.
        QTest::newRow("too many sends, success claimed")
            << QByteArray(R"({"success":true})") << 429 << QByteArray() << "Failed to send OTP";
        QTest::newRow("unreadable") << QByteArray("<html>") << 200 << QByteArray() << "Failed to send OTP";
        // This row and the next two say yes to the code but bring no usable ticket (none, an empty
        // one, a number). Without one the reset could not go through, so the screen treats the
        // code as refused.
        QTest::newRow("code right, no ticket")
            << sent << 200 << QByteArray(R"({"success":true})") << "Invalid or expired OTP";
        QTest::newRow("code right, empty ticket")
            << sent << 200 << QByteArray(R"({"success":true,"ticket":""})") << "Invalid or expired OTP";
        QTest::newRow("code right, ticket not a text")
            << sent << 200 << QByteArray(R"({"success":true,"ticket":7})") << "Invalid or expired OTP";
        // The reverse case: the ticket is usable, but success is a text and not the JSON value
        // true.
        QTest::newRow("ticket, success as text")
            << sent << 200 << QByteArray(R"({"success":"true","ticket":"t"})") << "Invalid or expired OTP";
    }
    void recoveryByServerRefusals() {
        QFETCH(QByteArray, sendAnswer);
        QFETCH(int, sendStatus);
        QFETCH(QByteArray, checkAnswer);
        QFETCH(QString, snack);
        // "1" switches the server's recovery on just as "true" does in the test above.
        const EnvironmentValue byServer("PARTY_RECOVERY_BY_SERVER", "1");
        ScriptedServer server;
        server.answer(sendCodePath, {sendAnswer, "application/json", sendStatus});
        server.answer(checkCodePath, checkAnswer);
        AppFixture app(server.baseUrl(), {400, 800});
        auto* forgot = onLogin<FranchiseFP>(app, app.context().screens().forgotPassword());
        type(find::field(forgot, QStringLiteral("Enter Email")), shop);
        type(find::field(forgot, QStringLiteral("Enter Registered Mobile Number")),
             QStringLiteral("9876543210"));
        click(forgot, QStringLiteral("Send OTP"));
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty() && !forgot->state().busy(); }));
        // Follows the row's mark: with no answer prepared for the check, the send must have failed
        // and there is no code field to fill.
        const bool sends = !checkAnswer.isEmpty();
        QCOMPARE(forgot->state().otpSent(), sends);
        if (sends) {
            type(find::field(forgot, QStringLiteral("Enter OTP")), QStringLiteral("482913"));
            click(forgot, QStringLiteral("Verify OTP"));
            // The list keeps every snack shown: the first told of the code sent, so the second is
            // the verdict on the code.
            QVERIFY(app.waitFor([&] { return app.snacks.size() == 2 && !forgot->state().busy(); }));
        }
        QCOMPARE(app.snacks.last(), snack);
        QCOMPARE(app.context().navigator().top(), forgot);
        // No refusal may lead to an attempt at the reset itself.
        QCOMPARE(server.count(resetPath), 0);
    }

    // Against the stand-in in strict mode: the backend mails the code to the address it has on record,
    // the reset goes through with its ticket alone, the new password logs in, and the change-password
    // screen (which a strict backend refuses without the session's token) then works too.
    void recoverByServerThenChangePasswordOnAStrictBackend() {
        const EnvironmentValue byServer("PARTY_RECOVERY_BY_SERVER", "1");
        const SmtpSettings mail = m_smtp->settings();
        // The backend takes the mail password from its environment and the other mail settings as
        // arguments. A child process gets its environment when it starts, so this has to stand
        // before the backend below.
        const EnvironmentValue mailPassword("PARTY_BACKEND_SMTP_PASSWORD",
                                            mail.password.toUtf8().constData());
        BackendProcess backend({QStringLiteral("--demo"), QStringLiteral("--auth"), QStringLiteral("strict"),
                                QStringLiteral("--smtp-host"), mail.host, QStringLiteral("--smtp-port"),
                                QString::number(mail.port), QStringLiteral("--smtp-user"), mail.user,
                                QStringLiteral("--smtp-ca-file"), mail.caFile});
        AppFixture app(backend.baseUrl());
        app.context().messenger().setSnackDuration(20);
        Navigator& navigator = app.context().navigator();
        auto* login = app.open<Login>();
        click(login, QStringLiteral("Forgot Password?"));
        auto* forgot = qobject_cast<FranchiseFP*>(navigator.top());
        QVERIFY(forgot);
        // Has to be the address that the backend has on record for the demo account, as that is
        // where the code goes.
        type(find::field(forgot, QStringLiteral("Enter Email")), QStringLiteral("demo.store@example.com"));
        type(find::field(forgot, QStringLiteral("Enter Registered Mobile Number")),
             BackendProcess::demoMobile);
        const qsizetype mails = m_smtp->messages().size();
        click(forgot, QStringLiteral("Send OTP"));
        QVERIFY(app.waitFor([&] { return forgot->state().otpSent() && !forgot->state().busy(); }));
        // The backend's answer and the arrival of its mail are separate events. Both are awaited,
        // or lastCode() could return a code from an earlier test.
        QVERIFY(app.waitFor([&] { return m_smtp->messages().size() == mails + 1; }));
        type(find::field(forgot, QStringLiteral("Enter OTP")), lastCode());
        click(forgot, QStringLiteral("Verify OTP"));
        ResetPassword* reset = nullptr;
        QVERIFY(app.waitFor([&] { return (reset = qobject_cast<ResetPassword*>(navigator.top())); }));
        const QString recovered = QStringLiteral("server-pass7");
        type(find::field(reset, QStringLiteral("New Password")), recovered);
        click(reset, QStringLiteral("Update Password"));
        QVERIFY(app.waitFor([&] { return navigator.depth() == 1; }));
        QVERIFY(app.waitFor(
            [&] { return app.snacks.contains(QStringLiteral("Password changed successfully")); }));

        // The login page stayed at the bottom of the stack all along, so the pointer taken at the
        // start is still good.
        type(find::field(login, QStringLiteral("Mobile Number")), BackendProcess::demoMobile);
        type(find::field(login, QStringLiteral("Password")), recovered);
        click(login, QStringLiteral("Login"));
        QVERIFY(app.waitFor([&] { return navigator.top() != login; }));
        // The change-password request below depends on this session, since the strict backend
        // refuses it otherwise.
        QVERIFY(app.context().api().hasSession());
        auto* change = qobject_cast<ForgotPassword*>(app.context().screens().changePassword());
        navigator.push(change);
        type(find::field(change, QStringLiteral("New Password")), QStringLiteral("changed-pass8"));
        type(find::field(change, QStringLiteral("Confirm Password")), QStringLiteral("changed-pass8"));
        click(change, QStringLiteral("Change Password"));
        QVERIFY(app.waitFor(
            [&] { return app.snacks.contains(QStringLiteral("Password Updated Successfully")); }));
        // No mail was sent after the recovery code, so lastCode() is still the code used in this
        // test.
        for (const QString& line : app.logLines())
            QVERIFY2(!line.contains(recovered) && !line.contains(lastCode()), "a secret reached the log");
    }

    // From the login page through the e-mailed code to a new password that then logs in.
    void recoverThenLogIn() {
        BackendProcess backend;
        AppFixture app(backend.baseUrl());
        app.context().messenger().setSnackDuration(20);
        app.context().otpSender().setSettings(m_smtp->settings());
        Navigator& navigator = app.context().navigator();
        auto* login = app.open<Login>();
        click(login, QStringLiteral("Forgot Password?"));
        auto* forgot = qobject_cast<FranchiseFP*>(navigator.top());
        QVERIFY(forgot);
        type(find::field(forgot, QStringLiteral("Enter Email")), shop);
        type(find::field(forgot, QStringLiteral("Enter Registered Mobile Number")),
             BackendProcess::demoMobile);
        click(forgot, QStringLiteral("Send OTP"));
        // Here the client mails the code itself, so once its send has succeeded the server already
        // has the message and no second wait is needed.
        QVERIFY(app.waitFor([&] { return forgot->state().otpSent() && !forgot->state().busy(); }));
        type(find::field(forgot, QStringLiteral("Enter OTP")), lastCode());
        click(forgot, QStringLiteral("Verify OTP"));
        auto* reset = qobject_cast<ResetPassword*>(navigator.top());
        QVERIFY(reset);
        // The login page and the reset screen: the forgot-password screen was replaced, not
        // covered.
        QCOMPARE(navigator.depth(), 2);

        const QString newPassword = QStringLiteral("fresh-pass9");
        type(find::field(reset, QStringLiteral("New Password")), newPassword);
        click(reset, QStringLiteral("Update Password"));
        QVERIFY(app.waitFor([&] { return navigator.depth() == 1; }));
        QCOMPARE(navigator.top(), login);
        QVERIFY(app.waitFor(
            [&] { return app.snacks.contains(QStringLiteral("Password changed successfully")); }));

        type(find::field(login, QStringLiteral("Mobile Number")), BackendProcess::demoMobile);
        // The old password is tried before the new one, to show that the reset replaced it in the
        // backend and did not just add another.
        type(find::field(login, QStringLiteral("Password")), BackendProcess::demoPassword);
        click(login, QStringLiteral("Login"));
        // The refusal leaves the same page on top, so the end of the busy state is the only sign
        // that the answer has come.
        QVERIFY(app.waitFor([&] { return !login->state().busy(); }));
        QCOMPARE(navigator.top(), login); // the old password no longer opens the account
        type(find::field(login, QStringLiteral("Password")), newPassword);
        click(login, QStringLiteral("Login"));
        QVERIFY(app.waitFor([&] { return navigator.top() != login; }));
        for (const QString& line : app.logLines())
            QVERIFY2(!line.contains(newPassword), "the new password reached the log");
    }
};

// Supplies the QApplication that widgets need and runs the private slots as tests. Q_OBJECT stands
// in a .cpp file here, so the generated moc code has to be included after it.
QTEST_MAIN(RecoveryTests)
#include "recovery_tests.moc"
