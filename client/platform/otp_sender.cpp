/*
 * Draws a one-time code, mails it and checks typed text against it. sendOtp copies the settings,
 * fetches the password, replaces m_code, builds the message with the helpers above it and awaits
 * the delivery. Only the server's acceptance sets m_acceptedAtMs, on which hasCode and through it
 * verifyOtp depend. m_generation ties an acceptance to its own send, since several sends can
 * overlap on the event loop.
 */
#include "platform/otp_sender.h"

#include "core/clock.h"
#include "core/log.h"
#include "platform/credential_store.h"
#include "platform/smtp_client.h"
#include "theme/app_theme.h"

#include <QByteArrayList>
#include <QPointer>
#include <QRandomGenerator>
#include <QUrl>

namespace {

// An address that goes into the SMTP envelope and a header line as it is: one "@", nothing that
// could end the line, open a comment or add a second address.
bool plainAddress(const QString& address) {
    const qsizetype at = address.indexOf(u'@');
    // Both sides of the "@" must hold something: "a@b" passes, while "@b", "a@" and "a@b@c" do
    // not.
    if (address.size() > 254 || at <= 0 || at != address.lastIndexOf(u'@') || at == address.size() - 1)
        return false;
    for (const QChar c : address) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f || QStringView(u"<>()[],;:\\\"").contains(c))
            return false;
    }
    return true;
}

// A header value as RFC 2047 wants it: plain ASCII as it is, anything else as UTF-8 encoded words
// short enough for one header line each, never splitting a character.
QByteArray headerText(const QString& text) {
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    if (ascii)
        return text.toLatin1();
    QByteArrayList words;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is taken as one character of two units; converted singly, its halves
        // would not give valid UTF-8.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray character = text.mid(i, length).toUtf8();
        i += length - 1;
        // With the 12 characters around it a full word is 72 long, within the 75 that RFC 2047
        // allows. Fifteen characters of three bytes fill a chunk exactly; the sixteenth starts a
        // new word.
        if (chunk.size() + character.size() > 45) { // 45 bytes are 60 base64 characters
            words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
            chunk.clear();
        }
        chunk += character;
    }
    if (!chunk.isEmpty())
        words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
    // The line break and blank fold the header, and a mail reader drops them between two encoded
    // words, so the text joins up again.
    return words.join("\r\n ");
}

// The display name in From: plain words as they are, other ASCII quoted, the rest encoded.
QByteArray displayName(const QString& name) {
    const QByteArray encoded = headerText(name);
    // An encoded word must stay outside quotes, or readers would show it undecoded.
    if (encoded.startsWith("=?"))
        return encoded;
    for (const char c : encoded) {
        // A comma or a full stop is enough to need quotes. Backslashes are doubled before the
        // quotes are escaped; the other way round, the backslashes added for the quotes would be
        // doubled too.
        if (!(QChar::isLetterOrNumber(uchar(c)) || c == ' ' ||
              QByteArrayView("!#$%&'*+-/=?^_`{|}~").contains(c)))
            return '"' + QByteArray(encoded).replace('\\', "\\\\").replace('"', "\\\"") + '"';
    }
    return encoded;
}

QString mailBody(const QString& code) {
    const QString name = OtpSender::senderName.toHtmlEscaped();
    const QString brand = AppTheme::recovery.name();
    const QString page = AppTheme::page.name();
    const QString card = AppTheme::surface.name();
    const QString line = AppTheme::border.name();
    // All six values go in with one arg() call, so a "%1" inside a value is not taken for a
    // placeholder.
    return QStringLiteral(
               "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head>\n"
               "<body "
               "style=\"margin:0;padding:24px;background:%1;font-family:Arial,Helvetica,sans-serif;\">\n"
               "<div style=\"max-width:420px;margin:0 auto;background:%2;border:1px solid "
               "%3;border-radius:16px;"
               "padding:32px;text-align:center;\">\n"
               "<h2 style=\"color:%4;margin:0 0 16px;\">Verification Code</h2>\n"
               "<p>Hello,</p>\n"
               "<p>Your verification code for <b>%5</b> is:</p>\n"
               "<p style=\"font-size:32px;font-weight:bold;letter-spacing:8px;color:%4;margin:24px "
               "0;\">%6</p>\n"
               "<p>Please do not share this code with anyone.</p>\n"
               "<p style=\"font-size:12px;margin-top:32px;\">© %5</p>\n"
               "</div>\n</body></html>\n")
        .arg(page, card, line, brand, name, code.toHtmlEscaped());
}

} // namespace

OtpSender::OtpSender(SmtpSettings settings, const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_clock(&clock) {}

OtpSender::~OtpSender() = default;

void OtpSender::reloadSettings() {
    if (m_source)
        m_settings = m_source();
}

void OtpSender::setSettings(SmtpSettings settings) {
    m_settings = std::move(settings);
    // Without this the next reloadSettings() would overwrite the settings just given.
    m_source = nullptr;
}

QCoro::Task<QString> OtpSender::password() const {
    // A password in the settings wins; the credential store is asked only when there is none and a
    // service is named.
    if (!m_settings.password.isEmpty() || m_settings.keychainService.isEmpty())
        co_return m_settings.password;
    co_return co_await credentialStore::read(m_settings.keychainService, QStringLiteral("smtp"));
}

QCoro::Task<bool> OtpSender::sendOtp(QString email) {
    // The sender may be destroyed during either wait, so self is tested after each before a member
    // is touched. The copy of the settings keeps host, port and user together if they are reloaded
    // meanwhile.
    QPointer self(this);
    const SmtpSettings settings = m_settings;
    const QString secret = co_await password();
    if (!self)
        co_return false;
    // This return comes before the code is redrawn, so a code mailed earlier keeps its validity
    // here.
    if (settings.host.isEmpty() || settings.user.isEmpty() || secret.isEmpty()) {
        logLine(QStringLiteral("❌ OTP not sent: the SMTP host, user or password is not set"));
        co_return false;
    }

    // The new code replaces the old one before anything can fail: an earlier mail never counts again.
    m_code = QString::number(QRandomGenerator::system()->bounded(100000, 1000000));
    // Without an acceptance time hasCode() is false, so the new code does not verify while its
    // mail is on the way.
    m_acceptedAtMs.reset();
    const quint64 generation = ++m_generation;

    email = email.trimmed();
    const QString sender = settings.senderAddress();
    // The URL serves only to check the host and the port; the mail carries them separately.
    QUrl url;
    url.setScheme(QStringLiteral("smtp"));
    url.setHost(settings.host, QUrl::StrictMode);
    url.setPort(settings.port);
    if (!url.isValid() || url.host().isEmpty() || !plainAddress(email) || !plainAddress(sender)) {
        logLine(QStringLiteral("❌ OTP not sent: unusable mail server or address"));
        co_return false;
    }
    SmtpMail mail;
    mail.host = settings.host;
    mail.port = settings.port;
    mail.user = settings.user;
    mail.password = secret;
    mail.caFile = settings.caFile;
    // Loses nothing, as plainAddress has let only ASCII through.
    mail.from = sender.toLatin1();
    mail.to = email.toLatin1();
    const QByteArrayList headers{
        "Date: " + m_clock->now().toString(Qt::RFC2822Date).toLatin1(),
        "From: " + displayName(senderName) + " <" + mail.from + '>',
        "To: <" + mail.to + '>',
        "Subject: " + headerText(QStringLiteral("Verification Code - ") + senderName),
        "MIME-Version: 1.0",
        "Content-Type: text/html; charset=UTF-8",
        "Content-Transfer-Encoding: quoted-printable",
    };
    // The blank line ends the headers, and the body's encoding must match the one they declare.
    mail.content = headers.join("\r\n") + "\r\n\r\n" + quotedPrintable(mailBody(m_code).toUtf8());

    // Built outside the co_await: GCC 12 frees temporaries of a co_await expression too early.
    QCoro::Task<QString> delivery = sendMail(std::move(mail));
    const QString error = co_await delivery;
    if (!self)
        co_return false;
    if (!error.isEmpty()) {
        logLine(QStringLiteral("❌ Failed to send OTP: ") + error);
        co_return false;
    }
    // If a second send starts while the first waits, m_generation is 2 when the first returns with
    // 1: its acceptance must not start the time of the second code.
    if (generation == m_generation)
        m_acceptedAtMs = m_clock->monotonicMs();
    logLine(QStringLiteral("✅ OTP mail accepted by the server"));
    co_return true;
}

bool OtpSender::hasCode() const {
    // The limit itself is too late: a code accepted at 1000 ms still verifies at 300999 and no
    // longer at 301000.
    return m_acceptedAtMs && m_clock->monotonicMs() - *m_acceptedAtMs < validityMs;
}

bool OtpSender::verifyOtp(const QString& typed) const {
    // hasCode() also covers the time before the first send, when m_code is empty and would equal
    // an empty input.
    return hasCode() && typed.trimmed() == m_code;
}
