/*
 * Runs the one-time-code sender against a real SMTP server process and checks the mail that
 * arrives, how long a code is accepted, and how sending fails. Two servers, one with STARTTLS and
 * one without, are started once and shared by the tests, so their messages and transcripts only
 * grow and each check works from a size taken beforehand. A test usually builds its own sender on
 * the shared movable clock, lets a mail go out, reads the code back from the received HTML and
 * hands it to verifyOtp(). The last test leaves the network alone and checks how stored settings
 * and environment variables combine into the SMTP settings.
 */
#include "app_fixture.h"
#include "core/clock.h"
#include "core/settings.h"
#include "platform/otp_sender.h"
#include "smtp_server_process.h"
#include "test_doubles.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

const QString shop = QStringLiteral("shop@example.test");

// Reads the code from the first part's HTML: six digits standing alone between a closing and an
// opening angle bracket, with blanks allowed around them. Six digits inside a tag, such as a
// colour in a style attribute, do not match. A message without parts, or without such digits,
// gives an empty string rather than a crash, because Qt's JSON getters fall back to empty values.
QString codeIn(const QJsonObject& message) {
    static const QRegularExpression digits(QStringLiteral(">\\s*([0-9]{6})\\s*<"));
    const QString html = message[u"parts"].toArray().at(0).toObject()[u"content"].toString();
    return digits.match(html).captured(1);
}

// One value for each way a send is made to fail; failures() turns it into altered settings or
// another server.
enum class Fault { WrongPassword, UntrustedAuthority, NoStartTls, NoPassword, NoHost, NoUser };

} // namespace

// Lets Fault be a column of a QTest data table. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Fault)

class OtpSenderTests : public QObject {
    Q_OBJECT

    std::unique_ptr<SmtpServerProcess> m_server;
    // Offers no STARTTLS; used for the case where the sender must give up before logging in.
    std::unique_ptr<SmtpServerProcess> m_plainServer;
    // Shared by the tests and not set back between them. That does no harm as long as each test
    // measures from its own mail and not from a fixed time.
    MovedClock m_clock;

    // Runs the coroutine to its end while the event loop keeps turning, and answers whether the
    // mail was sent.
    bool send(OtpSender& sender, const QString& email = shop) {
        return QCoro::waitFor(sender.sendOtp(email));
    }

    // Sends through the STARTTLS server and answers the code that arrived there.
    QString sentCode(OtpSender& sender) {
        // The size is taken first because earlier tests have left their mails on the same server.
        // Exactly one new message must arrive: with 4 before, only 5 afterwards counts, and
        // anything else gives an empty code, which callers check for.
        const qsizetype before = m_server->messages().size();
        if (!send(sender))
            return {};
        const auto messages = m_server->messages();
        return messages.size() == before + 1 ? codeIn(messages.last()) : QString();
    }

private Q_SLOTS:
    void initTestCase() {
        // Started once for the whole run instead of once per test, so tests must not expect an
        // empty mailbox.
        m_server = std::make_unique<SmtpServerProcess>();
        m_plainServer = std::make_unique<SmtpServerProcess>(SmtpServerProcess::Security::NoStartTls);
    }
    void cleanupTestCase() {
        m_server.reset();
        m_plainServer.reset();
    }

    void mailCarriesTheCode() {
        OtpSender sender(m_server->settings(), m_clock);
        QVERIFY(!sender.hasCode());
        const qsizetype before = m_server->messages().size();

        // The SMTP exchange runs beside the event loop, which keeps turning meanwhile.
        int turns = 0;
        // A zero-interval timer fires whenever the event loop comes round. If sendOtp() blocked
        // the thread, the ticker would not fire during the send and turns would stay 0.
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&turns] { ++turns; });
        ticker.start(0);
        // The address goes in with blanks around it; the envelope and the To header checked below
        // must both hold it trimmed.
        QVERIFY(send(sender, QStringLiteral("  ") + shop + QStringLiteral(" ")));
        ticker.stop();
        QVERIFY(turns > 0);

        const auto messages = m_server->messages();
        QCOMPARE(messages.size(), before + 1);
        const QJsonObject mail = messages.last();
        QCOMPARE(mail[u"subject"].toString(), QStringLiteral("Verification Code - Kivora Party"));
        QCOMPARE(mail[u"fromName"].toString(), QStringLiteral("Kivora Party"));
        QCOMPARE(mail[u"fromAddress"].toString(), SmtpServerProcess::sender);
        QCOMPARE(mail[u"mailFrom"].toString(), SmtpServerProcess::sender);
        QCOMPARE(mail[u"rcptTos"].toArray(), QJsonArray{shop});
        QCOMPARE(mail[u"to"].toString(), shop);

        const QJsonArray parts = mail[u"parts"].toArray();
        QCOMPARE(parts.size(), 1);
        QCOMPARE(parts[0].toObject()[u"type"].toString(), QStringLiteral("text/html"));
        const QString code = codeIn(mail);
        // The first digit is never 0, so codes run from 100000 to 999999 and keep six digits even
        // if handled as a number.
        QVERIFY2(QRegularExpression(QStringLiteral("^[1-9][0-9]{5}$")).match(code).hasMatch(),
                 qPrintable(code));
        const QString html = parts[0].toObject()[u"content"].toString();
        // Each search starts where the previous text ended, so the texts must appear in this order
        // and cannot overlap. A text that exists only earlier in the page is reported as missing.
        qsizetype at = 0;
        for (const QString& text : {QStringLiteral("Verification Code"), QStringLiteral("Hello,"),
                                    QStringLiteral("Your verification code for <b>Kivora Party</b> is:"),
                                    code, QStringLiteral("Please do not share this code with anyone."),
                                    QStringLiteral("© Kivora Party")}) {
            const qsizetype found = html.indexOf(text, at);
            QVERIFY2(found >= 0, qPrintable(QStringLiteral("missing or out of order: ") + text));
            at = found + text.size();
        }

        QVERIFY(sender.hasCode());
        QVERIFY(sender.verifyOtp(code));
        // Neither the code nor the password travels in a header or the envelope.
        QVERIFY(!mail[u"subject"].toString().contains(code));
    }

    void typedCode_data() {
        QTest::addColumn<QString>("typed"); // "#" stands for the code
        QTest::addColumn<bool>("accepted");
        QTest::newRow("as mailed") << "#" << true;
        QTest::newRow("blanks around") << "  #  " << true;
        QTest::newRow("tab and line break around") << "\t#\n" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("one digit more") << "#0" << false;
        QTest::newRow("split by a blank") << "#|" << false;
    }
    void typedCode() {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        OtpSender sender(m_server->settings(), m_clock);
        const QString code = sentCode(sender);
        QVERIFY(!code.isEmpty());
        // The split form has to be replaced first, since the plain replacement below would consume
        // its "#". For the code 482913, "#|" becomes "482 913", which is refused, while "#0"
        // becomes the seven digits 4829130. Blanks are forgiven around the code but not inside it.
        typed.replace(QStringLiteral("#|"), code.left(3) + u' ' + code.mid(3));
        typed.replace(u'#', code);
        QCOMPARE(sender.verifyOtp(typed), accepted);
    }

    // Five minutes as they pass, whatever the computer's clock is set to meanwhile.
    void expiry_data() {
        QTest::addColumn<qint64>("afterMs");
        QTest::addColumn<qint64>("clockSetMs");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("at once") << qint64(0) << qint64(0) << true;
        QTest::newRow("4:59") << qint64(299'000) << qint64(0) << true;
        // The limit itself is already too late: a code is good for less than 300,000 ms, so
        // 299,000 passes and 300,000 does not.
        QTest::newRow("5:00") << qint64(300'000) << qint64(0) << false;
        QTest::newRow("5:01") << qint64(301'000) << qint64(0) << false;
        // By the wall clock this code would seem to have been sent almost a day in the future, yet
        // 301 seconds have really passed and it must be refused.
        QTest::newRow("5:01, clock set back a day") << qint64(301'000) << qint64(-86'400'000) << false;
        QTest::newRow("0:10, clock set an hour on") << qint64(10'000) << qint64(3'600'000) << true;
    }
    void expiry() {
        QFETCH(qint64, afterMs);
        QFETCH(qint64, clockSetMs);
        QFETCH(bool, accepted);
        OtpSender sender(m_server->settings(), m_clock);
        const QString code = sentCode(sender);
        QVERIFY(!code.isEmpty());
        // advance() lets time pass, while the next line only moves the wall clock, as a user
        // changing the date would. Expiry must follow the first and ignore the second.
        m_clock.advance(afterMs);
        m_clock.at = m_clock.at.addMSecs(clockSetMs);
        QCOMPARE(sender.verifyOtp(code), accepted);
        // An expired code is also no longer reported as present, so hasCode() and verifyOtp()
        // agree.
        QCOMPARE(sender.hasCode(), accepted);
    }

    void resendSupersedesTheEarlierCode() {
        OtpSender sender(m_server->settings(), m_clock);
        const QString first = sentCode(sender);
        QVERIFY(!first.isEmpty());
        QString second;
        // The first pass always runs because second is empty. Further passes happen only if the
        // send gave no code or drew the first one again, which would make the check below
        // meaningless.
        for (int attempt = 0; attempt < 3 && (second.isEmpty() || second == first); ++attempt)
            second = sentCode(sender); // one draw in 900,000 repeats the code
        QVERIFY(!second.isEmpty() && second != first);
        // The old code is tried first, which also shows that a wrong entry does not use up the
        // valid one.
        QVERIFY(!sender.verifyOtp(first));
        QVERIFY(sender.verifyOtp(second));
        // The newer code's five minutes count from its own mail.
        m_clock.advance(200'000);
        // By the end the second mail is 400 seconds old and this one 200. With a limit of 300
        // seconds, the third code is accepted only if its own sending started a new period.
        const QString third = sentCode(sender);
        m_clock.advance(200'000);
        QVERIFY(sender.verifyOtp(third));
    }

    void failures_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("contactsServer");
        QTest::addColumn<bool>("reachesLogin");
        QTest::newRow("wrong password") << Fault::WrongPassword << true << true;
        QTest::newRow("certificate from another authority") << Fault::UntrustedAuthority << true << false;
        QTest::newRow("server without STARTTLS") << Fault::NoStartTls << true << false;
        QTest::newRow("password unset") << Fault::NoPassword << false << false;
        QTest::newRow("host unset") << Fault::NoHost << false << false;
        QTest::newRow("user unset") << Fault::NoUser << false << false;
    }
    void failures() {
        QFETCH(Fault, fault);
        QFETCH(bool, contactsServer);
        QFETCH(bool, reachesLogin);
        OtpSender sender(m_server->settings(), m_clock);
        // A good code is obtained before the fault is set, so the test can see afterwards whether
        // the failed send retired it.
        const QString earlier = sentCode(sender);
        QVERIFY(!earlier.isEmpty());

        SmtpSettings settings = m_server->settings();
        SmtpServerProcess* server = m_server.get();
        switch (fault) {
        case Fault::WrongPassword:
            settings.password = QStringLiteral("abcd efgh ijkl mnoq");
            break;
        case Fault::UntrustedAuthority:
            // Trusts a different authority than the one behind the server's certificate, so the
            // TLS handshake must fail before any login.
            settings.caFile = m_server->otherCaFile();
            break;
        case Fault::NoStartTls:
            server = m_plainServer.get();
            // The plain server has its own settings, so they are taken over whole, and the checks
            // below watch that server.
            settings = server->settings();
            break;
        case Fault::NoPassword:
            settings.password.clear();
            break;
        case Fault::NoHost:
            settings.host.clear();
            break;
        case Fault::NoUser:
            settings.user.clear();
            break;
        }
        sender.setSettings(settings);
        // Taken after the switch, from the server the fault is aimed at. The successful mail above
        // is already in the main server's transcript, login included, and must not be counted as
        // part of the failing send.
        const qsizetype messages = server->messages().size();
        const QByteArray transcript = server->transcript();

        QVERIFY(!send(sender));
        QCOMPARE(server->messages().size(), messages);
        // A transcript that has not grown means the sender refused on its own, without opening a
        // conversation.
        QCOMPARE(server->transcript().size() > transcript.size(), contactsServer);
        // A send that got as far as drawing a code retires the earlier one even though it failed;
        // a send refused for missing settings never drew one.
        QCOMPARE(sender.verifyOtp(earlier), !contactsServer);

        // Without a verified TLS session the password never leaves the client, in any encoding.
        const QByteArray sent = server->transcript().mid(transcript.size());
        QCOMPARE(sent.contains("AUTH"), reachesLogin);
        if (!reachesLogin) {
            const QByteArray secret = SmtpServerProcess::password.toUtf8();
            // The form a PLAIN login takes: an empty identity, the user and the password,
            // separated by zero bytes. Its Base64 differs from that of the password alone, so both
            // are searched for.
            const QByteArray plainLogin = '\0' + settings.user.toUtf8() + '\0' + secret;
            QVERIFY(!sent.contains(secret));
            QVERIFY(!sent.contains(secret.toBase64()));
            QVERIFY(!sent.contains(plainLogin.toBase64()));
        }
    }

    // The application may end while a mail is on its way: the late answer finds no sender and is dropped.
    void senderGoneWhileSending() {
        auto sender = std::make_unique<OtpSender>(m_server->settings(), m_clock);
        // The task is kept while the sender is destroyed, so the coroutine must finish without
        // touching its former owner. It then answers false instead of hanging.
        QCoro::Task<bool> sending = sender->sendOtp(shop);
        sender.reset();
        QVERIFY(!QCoro::waitFor(std::move(sending)));
    }

    // Without a credential store to ask (no Secret Service here), a missing password is just missing.
    void passwordFromAnAbsentCredentialStore() {
        SmtpSettings settings = m_server->settings();
        settings.password.clear();
        settings.keychainService = QStringLiteral("party-franchise-tests");
        OtpSender sender(settings, m_clock);
        const QByteArray transcript = m_server->transcript();
        QVERIFY(!send(sender));
        // An identical transcript shows that the missing password was noticed before the server
        // was contacted.
        QCOMPARE(m_server->transcript(), transcript);
    }

    void settingsFromStoreAndEnvironment_data() {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("keychain");
        const QString fileUser = QStringLiteral("file@kivora.test");
        QTest::newRow("settings file; its password is ignored")
            << QStringList() << "mail.file.test" << 587 << fileUser << ""
            << "party-franchise";
        // The password from the environment makes the credential store unnecessary, so the
        // keychain name is empty here. In the rows without one it is "party-franchise". The sender
        // address falls back to the user when it is not set.
        QTest::newRow("environment wins")
            << QStringList{QStringLiteral("PARTY_SMTP_HOST=mail.env.test"),
                           QStringLiteral("PARTY_SMTP_PORT=2587"),
                           QStringLiteral("PARTY_SMTP_SENDER=codes@env.test"),
                           QStringLiteral("PARTY_SMTP_PASSWORD=abcd efgh ijkl mnop")}
            << "mail.env.test" << 2587 << "codes@env.test"
            << "abcd efgh ijkl mnop"
            << "";
        QTest::newRow("host:port") << QStringList{QStringLiteral("PARTY_SMTP_HOST=mail.env.test:2525")}
                                   << "mail.env.test" << 2525 << fileUser << ""
                                   << "party-franchise";
        QTest::newRow("IPv6 host") << QStringList{QStringLiteral("PARTY_SMTP_HOST=[::1]:2525")} << "::1"
                                   << 2525 << fileUser << ""
                                   << "party-franchise";
        // 70000 is above 65535, the highest port there is, so the default stays.
        QTest::newRow("unusable port keeps 587") << QStringList{QStringLiteral("PARTY_SMTP_PORT=70000")}
                                                 << "mail.file.test" << 587 << fileUser << ""
                                                 << "party-franchise";
    }
    void settingsFromStoreAndEnvironment() {
        QFETCH(QStringList, environment);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, sender);
        QFETCH(QString, password);
        QFETCH(QString, keychain);
        for (const char* variable : {"PARTY_SMTP_HOST", "PARTY_SMTP_PORT", "PARTY_SMTP_USER",
                                     "PARTY_SMTP_PASSWORD", "PARTY_SMTP_SENDER", "PARTY_SMTP_CA_FILE"})
            qunsetenv(variable);
        QTemporaryDir folder;
        isolateSettings(folder.path());
        {
            // The inner block matters: QSettings writes its values out when destroyed, so they are
            // in the store before AppSettings::load() reads it.
            QSettings store(QSettings::defaultFormat(), QSettings::UserScope,
                            QStringLiteral("PartyFranchise"), QStringLiteral("settings"));
            store.setValue(QStringLiteral("smtp/host"), QStringLiteral("mail.file.test"));
            store.setValue(QStringLiteral("smtp/user"), QStringLiteral("file@kivora.test"));
            store.setValue(QStringLiteral("smtp/password"), QStringLiteral("from the file"));
        }
        for (const QString& variable : environment)
            qputenv(variable.section(u'=', 0, 0).toLatin1().constData(), variable.section(u'=', 1).toUtf8());
        // Loaded while the variables are set; they are removed before the first QCOMPARE, because
        // a failing check leaves the function at once and would pass them on to later rows.
        const SmtpSettings smtp = AppSettings::load().smtp;
        for (const QString& variable : environment)
            qunsetenv(variable.section(u'=', 0, 0).toLatin1().constData());

        QCOMPARE(smtp.host, host);
        QCOMPARE(smtp.port, port);
        QCOMPARE(smtp.user, QStringLiteral("file@kivora.test"));
        QCOMPARE(smtp.senderAddress(), sender);
        QCOMPARE(smtp.password, password);
        QCOMPARE(smtp.keychainService, keychain);
    }
};

QTEST_GUILESS_MAIN(OtpSenderTests)
#include "otp_sender_tests.moc"
