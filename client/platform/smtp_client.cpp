/*
 * Runs one mail delivery as a chain of server replies, and turns text into quoted-printable lines.
 * A coroutine creates the session object, queues its start and waits for its one finished signal.
 * From then on socket and timer signals drive everything: received bytes are cut into lines, lines
 * into whole replies, and the current step decides whether a reply leads to the next command or
 * ends the exchange. Each command names the step that will judge its answer, so sending and step
 * must change together. Every ending, good or bad, goes through one function that lets only the
 * first outcome out.
 */
#include "platform/smtp_client.h"

#include <QByteArrayList>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

#include <QCoroSignal>

#include <memory>

namespace {

// Where the exchange stands: which reply the session waits for.
enum class Step {
    Greeting,
    Ehlo,
    StartTls,
    Handshake,
    SecureEhlo,
    AuthPlain,
    AuthLogin,
    AuthUser,
    AuthPassword,
    MailFrom,
    RcptTo,
    Data,
    Content,
    Quit
};

// No honest reply comes near this; a server streaming without end is cut off.
constexpr qsizetype maxReplyBytes = 64 * 1024;

// The content after DATA: every line ends in CRLF, a line starting with "." gets a second one,
// and the lone "." ends it.
QByteArray dataBlock(const QByteArray& content) {
    // For example ".a\nb" becomes "..a\r\nb\r\n.\r\n". Empty content yields just the closing
    // ".\r\n", since the start counts as a line start and needs no line end first.
    QByteArray out;
    // Room for about one extra byte in 32 plus the closing dot; more line ends or dots than that
    // merely make the array grow.
    out.reserve(content.size() + content.size() / 32 + 8);
    bool lineStart = true;
    for (qsizetype i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n')
            continue; // the LF that follows ends the line
        // A lone CR counts as a line end too, so no bare CR or LF reaches the wire. The CR of a
        // CRLF pair was skipped above, which keeps the pair from becoming two line ends.
        if (c == '\n' || c == '\r') {
            out += "\r\n";
            lineStart = true;
            continue;
        }
        if (lineStart && c == '.')
            out += '.';
        out += c;
        lineStart = false;
    }
    // Content without a final line end gets one here, because the closing dot is recognised only
    // on a line of its own.
    if (!lineStart)
        out += "\r\n";
    out += ".\r\n";
    return out;
}

// The mechanisms of the "AUTH" line of an EHLO reply ("AUTH=" is an old spelling some servers add).
QByteArrayList authMechanisms(const QByteArrayList& ehlo) {
    // "AUTH PLAIN LOGIN" gives PLAIN and LOGIN. Several AUTH lines are added together, so a name
    // may occur twice, which does not matter to a lookup.
    QByteArrayList mechanisms;
    for (const QByteArray& line : ehlo) {
        const QByteArray upper = line.toUpper();
        if (upper.startsWith("AUTH ") || upper.startsWith("AUTH="))
            mechanisms += upper.mid(5).simplified().split(' ');
    }
    return mechanisms;
}

// Compares the first word of a line only, so parameters after it are ignored and a longer word
// that merely begins with the keyword does not match. The keyword must be passed in capitals, as
// the server's word is raised to them.
bool offers(const QByteArrayList& ehlo, QByteArrayView keyword) {
    for (const QByteArray& line : ehlo) {
        const QByteArray word = line.simplified().split(' ').value(0).toUpper();
        if (word == keyword)
            return true;
    }
    return false;
}

// One exchange from connecting to the final outcome, used once: start() begins it and finished()
// is emitted a single time, with an empty text for success.
class SmtpSession : public QObject {
    Q_OBJECT
public:
    SmtpSession(SmtpMail mail, SmtpTimeouts timeouts)
        : m_mail(std::move(mail))
        , m_socket(new QSslSocket(this)) {
        const QByteArray password = m_mail.password.toUtf8();
        const QByteArray plain = '\0' + m_mail.user.toUtf8() + '\0' + password;
        // The password as typed, as AUTH LOGIN sends it and as AUTH PLAIN sends it, the forms in
        // which a server could echo it back.
        m_secrets = {password, password.toBase64(), plain.toBase64()};

        m_connectTimer.setSingleShot(true);
        m_connectTimer.setInterval(timeouts.connect);
        m_overallTimer.setSingleShot(true);
        m_overallTimer.setInterval(timeouts.overall);
        connect(&m_connectTimer, &QTimer::timeout, this,
                [this] { finish(QStringLiteral("no connection to the mail server in time")); });
        // Once the message is accepted, only the answer to QUIT can be late, so running out of
        // time then still counts as success.
        connect(&m_overallTimer, &QTimer::timeout, this, [this] {
            finish(m_accepted ? QString() : QStringLiteral("the mail server did not answer in time"));
        });
        connect(m_socket, &QSslSocket::connected, &m_connectTimer, &QTimer::stop);
        connect(m_socket, &QSslSocket::readyRead, this, &SmtpSession::readReplies);
        // EHLO is repeated after the handshake because what the server announced in plain text no
        // longer counts; the login reads its mechanisms from this second answer.
        connect(m_socket, &QSslSocket::encrypted, this,
                [this] { send("EHLO " + clientName(), Step::SecureEhlo); });
        // The errors are only collected, never ignored, so the handshake still fails. The
        // connection error that follows uses them to give a clearer reason.
        connect(m_socket, &QSslSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
            for (const QSslError& error : errors)
                m_tlsErrors << error.errorString();
        });
        connect(m_socket, &QSslSocket::errorOccurred, this,
                [this] { connectionLost(m_socket->errorString()); });
        // A drop can raise both an error and this signal; whichever comes first sets the outcome.
        connect(m_socket, &QSslSocket::disconnected, this,
                [this] { connectionLost(QStringLiteral("the mail server closed the connection")); });
    }

    // Call once, after the receiver of finished() is in place: an unusable authority file ends the
    // session right here, before any timer or connection is started.
    void start() {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        tls.setProtocol(QSsl::TlsV1_2OrLater);
        if (!m_mail.caFile.isEmpty()) {
            const QList<QSslCertificate> authorities = QSslCertificate::fromPath(m_mail.caFile);
            if (authorities.isEmpty())
                return finish(QStringLiteral("no certificate authority in ") + m_mail.caFile);
            // Replaces the default authorities rather than adding to them, so with a file given
            // only its certificates can vouch for the server.
            tls.setCaCertificates(authorities);
        }
        m_socket->setSslConfiguration(tls);
        // The name the certificate must carry: the host as configured, even when it is an address.
        m_socket->setPeerVerifyName(m_mail.host);
        m_overallTimer.start();
        m_connectTimer.start();
        m_socket->connectToHost(m_mail.host, quint16(m_mail.port));
    }

Q_SIGNALS:
    void finished(const QString& error);

private:
    QByteArray clientName() const {
        const QHostAddress local = m_socket->localAddress();
        if (local.protocol() == QAbstractSocket::IPv6Protocol)
            return "[IPv6:" + local.toString().toLatin1() + ']';
        return '[' + local.toString().toLatin1() + ']';
    }

    // Adds the line end itself, so commands are passed without one. The next step is set first, so
    // the answer is judged by the command it belongs to.
    void send(const QByteArray& command, Step next) {
        m_step = next;
        m_socket->write(command + "\r\n");
    }

    // A chunk from the socket may hold part of a line or several lines. What is incomplete stays
    // in the buffer, and the lines of an unfinished reply stay in m_lines until a later call.
    void readReplies() {
        if (m_done)
            return;
        m_buffer += m_socket->readAll();
        qsizetype end;
        while (!m_done && (end = m_buffer.indexOf('\n')) >= 0) {
            QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 1);
            if (line.endsWith('\r'))
                line.chop(1);
            // Three digits alone are a valid last line; longer ones need a blank or "-" after the
            // code. Every line of a reply must repeat the first line's code.
            const bool numbered =
                line.size() >= 3 &&
                std::all_of(line.cbegin(), line.cbegin() + 3, [](char c) { return c >= '0' && c <= '9'; });
            if (!numbered || (line.size() > 3 && line[3] != ' ' && line[3] != '-') ||
                (!m_lines.isEmpty() && line.left(3).toInt() != m_code))
                return finish(QStringLiteral("the mail server's answer is not SMTP"));
            m_code = line.left(3).toInt();
            m_lines << line.mid(4);
            // In "250-first", "250 last" the dash says more lines follow, so the reply is handed
            // on only after the second line.
            if (line.size() > 3 && line[3] == '-')
                continue;
            // One reply at a time: we never pipeline, so anything behind it was not asked for
            // (after STARTTLS it could even be an attacker's text meant to pass as encrypted).
            if (!m_buffer.isEmpty())
                return finish(QStringLiteral("the mail server answered what was not asked"));
            // The lines are taken out before the call, so the next reply starts with an empty
            // list.
            reply(m_code, std::exchange(m_lines, {}));
        }
        // Counts the unfinished line together with the lines gathered so far, so neither an
        // endless line nor endless continuation lines can fill the memory.
        if (!m_done && m_buffer.size() + m_lines.join().size() > maxReplyBytes)
            finish(QStringLiteral("the mail server's answer is too long"));
    }

    // Takes one whole reply and either sends the next command or finishes. The codes are checked
    // exactly, so another code of the same class is a refusal too.
    void reply(int code, const QByteArrayList& lines) {
        switch (m_step) {
        case Step::Greeting:
            if (code != 220)
                return refused(QStringLiteral("the connection"), code, lines);
            return send("EHLO " + clientName(), Step::Ehlo);
        case Step::Ehlo:
            if (code != 250)
                return refused(QStringLiteral("EHLO"), code, lines);
            // No login and no message over a plain connection, whatever else the server offers.
            if (!offers(lines.mid(1), "STARTTLS"))
                return finish(QStringLiteral("the mail server does not offer STARTTLS"));
            return send("STARTTLS", Step::StartTls);
        case Step::StartTls:
            if (code != 220)
                return refused(QStringLiteral("STARTTLS"), code, lines);
            // Set before encryption starts: until the socket reports it is encrypted no reply is
            // due, and one that arrives ends the session.
            m_step = Step::Handshake;
            m_socket->startClientEncryption();
            return;
        case Step::Handshake:
            return finish(QStringLiteral("the mail server spoke during the TLS handshake"));
        case Step::SecureEhlo:
            return login(code, lines);
        // Both ways of logging in meet here, since 235 is the success code after the single PLAIN
        // command and after the password of LOGIN.
        case Step::AuthPlain:
        case Step::AuthPassword:
            if (code != 235)
                return refused(QStringLiteral("the login"), code, lines);
            return send("MAIL FROM:<" + m_mail.from + '>', Step::MailFrom);
        case Step::AuthLogin:
            if (code != 334)
                return refused(QStringLiteral("the login"), code, lines);
            return send(m_mail.user.toUtf8().toBase64(), Step::AuthUser);
        case Step::AuthUser:
            if (code != 334)
                return refused(QStringLiteral("the login"), code, lines);
            return send(m_mail.password.toUtf8().toBase64(), Step::AuthPassword);
        case Step::MailFrom:
            if (code != 250)
                return refused(QStringLiteral("the sender"), code, lines);
            return send("RCPT TO:<" + m_mail.to + '>', Step::RcptTo);
        case Step::RcptTo:
            // 251 also means accepted: the recipient is not local and the server will forward the
            // message.
            if (code != 250 && code != 251)
                return refused(QStringLiteral("the recipient"), code, lines);
            return send("DATA", Step::Data);
        case Step::Data:
            if (code != 354)
                return refused(QStringLiteral("DATA"), code, lines);
            // Written directly instead of through send(), which would add another line end behind
            // the closing dot.
            m_step = Step::Content;
            m_socket->write(dataBlock(m_mail.content));
            return;
        case Step::Content:
            if (code != 250)
                return refused(QStringLiteral("the message"), code, lines);
            // From here on the message is the server's responsibility. A lost connection or
            // time-out during QUIT must not report a failure, or the caller might send it twice.
            m_accepted = true;
            return send("QUIT", Step::Quit);
        case Step::Quit:
            // Any code will do, as the outcome was settled by the reply to the content.
            return finish({});
        }
    }

    // Handles the EHLO answer received over TLS. Its first line is the server's greeting and not a
    // capability, hence mid(1).
    void login(int code, const QByteArrayList& lines) {
        if (code != 250)
            return refused(QStringLiteral("EHLO"), code, lines);
        const QByteArrayList mechanisms = authMechanisms(lines.mid(1));
        // PLAIN wins when both are offered and needs one command holding a zero byte, the user, a
        // zero byte and the password in Base64. LOGIN asks for user and password in two further
        // replies.
        if (mechanisms.contains("PLAIN")) {
            const QByteArray plain = '\0' + m_mail.user.toUtf8() + '\0' + m_mail.password.toUtf8();
            return send("AUTH PLAIN " + plain.toBase64(), Step::AuthPlain);
        }
        if (mechanisms.contains("LOGIN"))
            return send("AUTH LOGIN", Step::AuthLogin);
        finish(QStringLiteral("the mail server offers neither AUTH PLAIN nor AUTH LOGIN"));
    }

    // The step and what the server said, unless the reply repeats a credential.
    void refused(const QString& what, int code, const QByteArrayList& lines) {
        // Searched before it is shortened, so a credential lying across the cut cannot slip
        // through in part. A hit drops the whole text and leaves only step and code.
        QByteArray text = lines.join(' ').simplified();
        for (const QByteArray& secret : std::as_const(m_secrets)) {
            if (!secret.isEmpty() && text.contains(secret))
                text.clear();
        }
        text.truncate(300);
        for (char& c : text) {
            if (uchar(c) < 0x20 || uchar(c) >= 0x7f)
                c = '?';
        }
        // The arguments are filled in together, so a "%1" in the server's text stays as it is.
        // Trimming removes the blank left when that text is empty.
        finish(QStringLiteral("the mail server refused %1: %2 %3")
                   .arg(what, QString::number(code), QString::fromLatin1(text))
                   .trimmed());
    }

    void connectionLost(const QString& reason) {
        if (m_done)
            return;
        if (m_step == Step::Quit && m_accepted)
            return finish({});
        // Certificate errors come before the socket's general message, because they are the cause
        // of the drop.
        if (!m_tlsErrors.isEmpty())
            return finish(QStringLiteral("the mail server's certificate is not trusted: ") +
                          m_tlsErrors.join(QStringLiteral("; ")));
        finish(reason);
    }

    // The only way out. Later calls return at once, so timers, socket errors and replies may all
    // report an end without a second signal.
    void finish(const QString& error) {
        if (m_done)
            return;
        m_done = true;
        m_connectTimer.stop();
        m_overallTimer.stop();
        // Cut off before the socket is closed below, whose own signals would otherwise come back
        // into this object.
        m_socket->disconnect(this);
        // A polite goodbye where the conversation still stands; otherwise just hang up.
        if (!error.isEmpty() && m_socket->state() == QAbstractSocket::ConnectedState &&
            m_step != Step::Handshake && m_step != Step::Greeting) {
            m_socket->write("QUIT\r\n");
            m_socket->flush();
            m_socket->disconnectFromHost();
        } else if (m_step != Step::Quit) {
            // Not reached after a normal QUIT: the socket is then left alone and goes with the
            // session, its parent.
            m_socket->abort();
        }
        Q_EMIT finished(error);
    }

    SmtpMail m_mail;
    QSslSocket* m_socket;
    QTimer m_connectTimer;
    QTimer m_overallTimer;
    QByteArrayList m_secrets; // what a refusal's text must not repeat
    QStringList m_tlsErrors;
    QByteArray m_buffer;    // received, not yet a whole line
    QByteArrayList m_lines; // the reply so far, without codes
    // Code of the reply being gathered; it is compared only while m_lines holds earlier lines.
    int m_code = 0;
    Step m_step = Step::Greeting;
    bool m_accepted = false;
    bool m_done = false;
};

} // namespace

// The coroutine owns the session but releases it with deleteLater, because it is resumed from
// inside the session's own signal and deleting it there would pull the object from under finish().
QCoro::Task<QString> sendMail(SmtpMail mail, SmtpTimeouts timeouts) {
    // The session belongs to this exchange, not to whoever asked for it: it ends on its own
    // (answer, error or time-out), and whoever waits checks that they are still there.
    const std::unique_ptr<SmtpSession, void (*)(QObject*)> session(new SmtpSession(std::move(mail), timeouts),
                                                                   [](QObject* o) { o->deleteLater(); });
    auto finished = qCoro(session.get(), &SmtpSession::finished);
    // Started from the event loop, so that even an immediate failure finds this coroutine waiting.
    QMetaObject::invokeMethod(session.get(), &SmtpSession::start, Qt::QueuedConnection);
    const std::optional<QString> error = co_await finished;
    co_return error.value_or(QStringLiteral("the mail exchange was cut short"));
}

// Works on bytes, so a letter of several bytes becomes several escapes, such as "=C3=A9".
QByteArray quotedPrintable(const QByteArray& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(text.size() * 11 / 10 + 16);
    QByteArrayList lines = text.split('\n');
    // A final line break leaves an empty piece after the split; without dropping it, "a\n" would
    // end in an extra blank line.
    if (text.endsWith('\n'))
        lines.removeLast();
    for (QByteArray line : std::as_const(lines)) {
        if (line.endsWith('\r'))
            line.chop(1);
        qsizetype width = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const uchar c = uchar(line[i]);
            const bool last = i == line.size() - 1;
            // Blanks stay readable except at the end of a line, where transports may strip them.
            const bool literal = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last);
            // An escape is counted as a whole before it is written, so a soft break never falls
            // inside it. With 76 plain letters the last one fits exactly; with 77 the break comes
            // after 75, leaving room for the "=".
            const qsizetype size = literal ? 1 : 3;
            // 76 characters per line, the soft break "=" included.
            if (width + size > (last ? 76 : 75)) {
                out += "=\r\n";
                width = 0;
            }
            if (literal) {
                out += char(c);
            } else {
                out += '=';
                out += hex[c >> 4];
                out += hex[c & 15];
            }
            width += size;
        }
        // Each line gets its end here, even a last one that had none in the text.
        out += "\r\n";
    }
    return out;
}

#include "smtp_client.moc"
