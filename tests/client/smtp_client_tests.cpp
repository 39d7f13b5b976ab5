/*
 * Checks what sendMail() puts on the wire and what it reports back, mostly against one SMTP server
 * process that the test functions share. A test sets the server's behaviour, sends a mail through
 * the coroutine and then looks at the error text, the stored messages and the transcript of the
 * client's commands. Messages and transcript pile up over the run, so tests on the shared server
 * note both sizes first and judge what came after. Faults that server does not play, such as
 * silence, a wrong certificate or injected text, get a server of their own inside the test.
 */
#include "platform/smtp_client.h"
#include "smtp_server_process.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

namespace {

const QByteArray shop = "shop@example.test";

// Text as compared: LF line ends, a final one (the server keeps the wire's CRLF).
QString normalised(QString text) {
    // The order does not matter to content, but both steps do: "one\r\ntwo" and "one\ntwo\n" both
    // become "one\ntwo\n". An empty text becomes a single line end.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!text.endsWith(u'\n'))
        text += u'\n';
    return text;
}

} // namespace

class SmtpClientTests : public QObject {
    Q_OBJECT

    std::unique_ptr<SmtpServerProcess> m_server;

    // Takes host, login and authority from the running server, so it works only between
    // initTestCase() and cleanupTestCase(). Tests that need another server change the port, and
    // the authority where it differs, on the returned copy.
    SmtpMail mail(const QByteArray& content = "Subject: hello\r\n\r\nHello.\r\n") const {
        const SmtpSettings settings = m_server->settings();
        SmtpMail mail;
        mail.host = settings.host;
        mail.port = settings.port;
        mail.user = settings.user;
        mail.password = settings.password;
        mail.caFile = settings.caFile;
        mail.from = settings.senderAddress().toLatin1();
        mail.to = shop;
        mail.content = content;
        return mail;
    }

    // Runs the event loop until the coroutine ends, which also lets a QTcpServer living in this
    // same thread answer meanwhile. The result is the error text; empty means the mail was
    // accepted.
    static QString send(SmtpMail mail, SmtpTimeouts timeouts = {}) {
        return QCoro::waitFor(sendMail(std::move(mail), timeouts));
    }

private Q_SLOTS:
    void initTestCase() { m_server = std::make_unique<SmtpServerProcess>(); }
    void cleanupTestCase() { m_server.reset(); }
    // Qt Test calls this before every data row too, so a refusal or login list set by one row does
    // not reach the next.
    void init() { m_server->setBehaviour({}); }

    void login_data() {
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<bool>("multiline");
        QTest::addColumn<QByteArray>("command");
        // PLAIN is expected to win when the server restricts nothing. Its pattern ends in a space
        // because the credentials follow on the same line, while AUTH LOGIN ends its line at once
        // and sends them in later ones.
        QTest::newRow("both offered") << QStringList() << false << QByteArray("AUTH PLAIN ");
        QTest::newRow("LOGIN only") << QStringList{QStringLiteral("LOGIN")} << false
                                    << QByteArray("AUTH LOGIN\r\n");
        QTest::newRow("PLAIN only, replies in several lines")
            << QStringList{QStringLiteral("PLAIN")} << true << QByteArray("AUTH PLAIN ");
        QTest::newRow("LOGIN only, replies in several lines")
            << QStringList{QStringLiteral("LOGIN")} << true << QByteArray("AUTH LOGIN\r\n");
    }
    void login() {
        QFETCH(QStringList, offered);
        QFETCH(bool, multiline);
        QFETCH(QByteArray, command);
        // The empty first member names no step to refuse; refusals() passes the step there.
        m_server->setBehaviour({QString(), multiline, offered});
        const qsizetype before = m_server->messages().size();
        const qsizetype sentBefore = m_server->transcript().size();

        const QString error = send(mail());
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const auto messages = m_server->messages();
        QCOMPARE(messages.size(), before + 1);
        QCOMPARE(messages.last()[u"rcptTos"].toArray(), QJsonArray{QString::fromLatin1(shop)});
        const QByteArray sent = m_server->transcript().mid(sentBefore);
        QVERIFY2(sent.contains(command), sent.constData());
        // A finished exchange says goodbye, so QUIT has to be the last thing in this row's share
        // of the transcript.
        QVERIFY(sent.endsWith("QUIT\r\n"));
    }

    // The content arrives as it was written, whatever its lines start with or end in.
    void content_data() {
        QTest::addColumn<bool>("encoded"); // quoted-printable, or 7-bit text as it is
        QTest::addColumn<QString>("text");
        // In SMTP a line holding a lone dot ends the content, so a leading dot has to be doubled
        // on the way out and reduced again by the receiver. The text has such a line in the middle
        // and another at the very end, without a line end.
        QTest::newRow("lines starting with a dot")
            << false << QStringLiteral(".hidden\n.\n..two dots\nlast line.\n.");
        QTest::newRow("CRLF and LF mixed, no final line end") << false << QStringLiteral("one\r\ntwo\nthree");
        // Quoted-printable lines hold 76 characters at most: 75 letters and the "=" of the soft
        // break fill the first, so the dot opens the next line although the text has no line end
        // there.
        QTest::newRow("a dot right after a soft line break")
            << true << QString(QString(75, u'a') + QStringLiteral(".hidden\n.\n"));
        // Blanks before a line end may be dropped in transport and "=" starts an escape, so these
        // must travel encoded to come back unchanged.
        QTest::newRow("non-ASCII, '=' and blanks at the ends of lines")
            << true << QStringLiteral("Grüße = 100 % \nzweite Zeile\t\n✓ fertig");
        // One repeat is 20 characters once encoded: 11 plain ones, "=3D" and "=C3=A9". Thirty make
        // 600, which forces several soft breaks.
        QTest::newRow("one long line") << true << QString(QStringLiteral("0123456789 =é").repeated(30));
    }
    void content() {
        QFETCH(bool, encoded);
        QFETCH(QString, text);
        const QByteArray headers = encoded ? "Content-Type: text/plain; charset=UTF-8\r\n"
                                             "Content-Transfer-Encoding: quoted-printable\r\n"
                                           : "Content-Type: text/plain; charset=US-ASCII\r\n";
        const QByteArray body = encoded ? quotedPrintable(text.toUtf8()) : text.toLatin1();
        if (encoded) {
            for (const QByteArray& line : body.split('\n'))
                QVERIFY2(line.size() <= 77, line.constData()); // 76 and the CR
        }
        const qsizetype before = m_server->messages().size();

        // The headers already end in CRLF, so the extra one makes the empty line that parts them
        // from the body.
        const QString error = send(mail("Subject: lines\r\nMIME-Version: 1.0\r\n" + headers + "\r\n" + body));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const auto messages = m_server->messages();
        QCOMPARE(messages.size(), before + 1);
        const QJsonArray parts = messages.last()[u"parts"].toArray();
        QCOMPARE(parts.size(), 1);
        QCOMPARE(normalised(parts[0].toObject()[u"content"].toString()), normalised(text));
    }

    void refusals_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("reachesLogin");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<bool>("echo");
        QTest::newRow("greeting") << "greeting" << false << QStringList() << false;
        QTest::newRow("EHLO") << "EHLO" << false << QStringList() << false;
        QTest::newRow("STARTTLS") << "STARTTLS" << false << QStringList() << false;
        QTest::newRow("AUTH") << "AUTH" << true << QStringList() << false;
        // With PLAIN alone on offer the credentials stand on the AUTH line itself, so a refusal
        // quoting that line hands them back to the client. The checks at the end of refusals()
        // need this row.
        QTest::newRow("AUTH, the refusal quoting the login")
            << "AUTH" << true << QStringList{QStringLiteral("PLAIN")} << true;
        QTest::newRow("MAIL FROM") << "MAIL" << true << QStringList() << false;
        QTest::newRow("RCPT TO, the refusal quoting the command") << "RCPT" << true << QStringList() << true;
        QTest::newRow("DATA") << "DATA" << true << QStringList() << false;
        QTest::newRow("end of the content") << "message" << true << QStringList() << false;
    }
    void refusals() {
        QFETCH(QString, step);
        QFETCH(bool, reachesLogin);
        QFETCH(QStringList, offered);
        QFETCH(bool, echo);
        m_server->setBehaviour({step, false, offered, echo});
        const qsizetype before = m_server->messages().size();
        const qsizetype sentBefore = m_server->transcript().size();

        const QString error = send(mail());
        QVERIFY(error.contains(QStringLiteral("refused")));
        QVERIFY2(error.contains(QStringLiteral("554")), qPrintable(error));
        QCOMPARE(m_server->messages().size(), before);
        const QByteArray sent = m_server->transcript().mid(sentBefore);
        QCOMPARE(sent.contains("AUTH "), reachesLogin);
        // Nothing goes on after the refusal.
        const QStringList pastLogin{QStringLiteral("MAIL"), QStringLiteral("RCPT"), QStringLiteral("DATA"),
                                    QStringLiteral("message")};
        // The refused command itself was sent, so its own step counts: a refusal at RCPT leaves
        // MAIL FROM in the transcript but no DATA.
        QCOMPARE(sent.contains("MAIL FROM"), pastLogin.contains(step));
        QCOMPARE(sent.contains("DATA"), step == u"DATA" || step == u"message");
        // What went wrong may be logged: it never carries the password, in any encoding.
        const QString password = SmtpServerProcess::password;
        // PLAIN encodes user and password as one block, and Base64 of the block need not contain
        // Base64 of the password alone, so both forms are looked for.
        const QByteArray plainLogin = '\0' + SmtpServerProcess::user.toUtf8() + '\0' + password.toUtf8();
        QVERIFY(!error.contains(password));
        QVERIFY(!error.contains(QString::fromLatin1(password.toUtf8().toBase64())));
        QVERIFY(!error.contains(QString::fromLatin1(plainLogin.toBase64())));
        // Anything else the server said is kept for the log.
        if (echo && step == u"RCPT")
            QVERIFY2(error.contains(QString::fromLatin1(shop)), qPrintable(error));
    }

    // A certificate from the trusted authority but for another host: the handshake fails and the
    // login is never sent.
    void certificateForAnotherHost() {
        // The host stays that of the shared server while port and authority move to this one. The
        // chain of trust then holds, and the name is what is left to fail.
        SmtpServerProcess elsewhere(SmtpServerProcess::Security::StartTls, "DNS:mail.elsewhere.test");
        SmtpMail misnamed = mail();
        misnamed.port = elsewhere.port();
        misnamed.caFile = elsewhere.caFile();
        const QString error = send(misnamed);
        QVERIFY2(!error.isEmpty(), "the mail went out");
        QVERIFY2(error.contains(QStringLiteral("host name"), Qt::CaseInsensitive), qPrintable(error));
        QVERIFY(elsewhere.messages().isEmpty());
        QVERIFY(!elsewhere.transcript().contains("AUTH"));
    }

    // A server that takes the connection and then says nothing: the exchange ends at the time-out.
    void silentServer() {
        // The system completes the connection for a listening socket, so the client connects
        // although the test never accepts or writes.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        SmtpMail quiet = mail();
        quiet.port = silent.serverPort();
        const QString error = send(quiet, {std::chrono::seconds(20), std::chrono::milliseconds(300)});
        QVERIFY2(error.contains(QStringLiteral("in time")), qPrintable(error));
    }

    // Text slipped in behind the STARTTLS answer would pass as part of the encrypted session: the
    // exchange stops before the handshake.
    void plainTextBehindStartTls() {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QByteArray received;
        // These handlers run while send() below turns the event loop. What arrives is read as one
        // command, and it is collected so that the end of the test can search it for a login.
        connect(&server, &QTcpServer::newConnection, this, [&] {
            QTcpSocket* peer = server.nextPendingConnection();
            peer->write("220 localhost ready\r\n");
            connect(peer, &QTcpSocket::readyRead, peer, [&received, peer] {
                const QByteArray line = peer->readAll();
                received += line;
                // The second answer puts its 220 line and the forged EHLO reply into one write, so
                // the extra lines arrive along with the go-ahead.
                if (line.startsWith("EHLO"))
                    peer->write("250-localhost\r\n250-AUTH PLAIN\r\n250 STARTTLS\r\n");
                else if (line.startsWith("STARTTLS"))
                    peer->write("220 go ahead\r\n250-localhost\r\n250 AUTH PLAIN\r\n");
            });
        });
        SmtpMail injected = mail();
        injected.port = server.serverPort();
        const QString error = send(injected);
        QVERIFY2(error.contains(QStringLiteral("not asked")), qPrintable(error));
        QVERIFY(!received.contains("AUTH"));
    }
};

// No GUI application is needed, as the tests use sockets, processes and coroutines but no widgets.
QTEST_GUILESS_MAIN(SmtpClientTests)
#include "smtp_client_tests.moc"
