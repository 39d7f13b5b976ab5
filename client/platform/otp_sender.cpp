#include "platform/otp_sender.h"

#include "core/clock.h"
#include "core/log.h"
#include "theme/app_theme.h"

#include <QByteArrayList>
#include <QPointer>
#include <QRandomGenerator>
#include <QUrl>
#include <QtConcurrent>

#include <QCoroFuture>
#include <QCoroSignal>

#include <curl/curl.h>
#include <qt6keychain/keychain.h>

#include <memory>
#include <mutex>

namespace {

// Everything the worker thread needs, copied out of the sender so the thread shares nothing.
struct Mail {
    QByteArray url;
    QByteArray user;
    QByteArray password;
    QByteArray caFile;
    QByteArray from; // envelope addresses
    QByteArray to;
    QByteArrayList headers;
    QByteArray html;
};

// An address that goes into the SMTP envelope and a header line as it is: one "@", nothing that
// could end the line, open a comment or add a second address.
bool plainAddress(const QString& address) {
    const qsizetype at = address.indexOf(u'@');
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
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray character = text.mid(i, length).toUtf8();
        i += length - 1;
        if (chunk.size() + character.size() > 45) { // 45 bytes are 60 base64 characters
            words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
            chunk.clear();
        }
        chunk += character;
    }
    if (!chunk.isEmpty())
        words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
    return words.join("\r\n ");
}

// The display name in From: plain words as they are, other ASCII quoted, the rest encoded.
QByteArray displayName(const QString& name) {
    const QByteArray encoded = headerText(name);
    if (encoded.startsWith("=?"))
        return encoded;
    for (const char c : encoded) {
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

// One SMTP exchange, blocking: runs on a worker thread. Answers an empty text when the server
// accepted the message, otherwise what went wrong (never the password).
QString deliver(const Mail& mail) {
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        return QStringLiteral("cannot start the mail client");
    curl_slist* recipients = curl_slist_append(nullptr, QByteArray("<" + mail.to + ">").constData());
    curl_slist* headers = nullptr;
    for (const QByteArray& header : mail.headers)
        headers = curl_slist_append(headers, header.constData());
    curl_mime* mime = curl_mime_init(curl.get());
    curl_mimepart* part = curl_mime_addpart(mime);
    curl_mime_data(part, mail.html.constData(), size_t(mail.html.size()));
    curl_mime_type(part, "text/html; charset=UTF-8");
    curl_mime_encoder(part, "quoted-printable");

    char errors[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(c, CURLOPT_URL, mail.url.constData());
    // STARTTLS or nothing: the password is never sent over a plain connection.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!mail.caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, mail.caFile.constData());
    curl_easy_setopt(c, CURLOPT_USERNAME, mail.user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, mail.password.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, QByteArray("<" + mail.from + ">").constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 60L);
    const CURLcode result = curl_easy_perform(c);

    curl_mime_free(mime);
    curl_slist_free_all(headers);
    curl_slist_free_all(recipients);
    if (result == CURLE_OK)
        return {};
    const QString detail = QString::fromUtf8(errors).trimmed();
    return detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(result)) : detail;
}

} // namespace

OtpSender::OtpSender(SmtpSettings settings, const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_clock(&clock) {
    // Once, on this thread, before any worker thread uses curl.
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

OtpSender::~OtpSender() = default;

QCoro::Task<QString> OtpSender::password() const {
    if (!m_settings.password.isEmpty() || m_settings.keychainService.isEmpty())
        co_return m_settings.password;
    // Without a credential store (a bare CI machine) the read fails: then there is no password,
    // and nothing worth a log line beyond the failed send.
    const std::unique_ptr<QKeychain::ReadPasswordJob, void (*)(QObject*)> job(
        new QKeychain::ReadPasswordJob(m_settings.keychainService), [](QObject* o) { o->deleteLater(); });
    job->setAutoDelete(false);
    job->setKey(QStringLiteral("smtp"));
    auto finished = qCoro(job.get(), &QKeychain::Job::finished);
    job->start();
    co_await finished;
    co_return job->error() == QKeychain::NoError ? job->textData() : QString();
}

QCoro::Task<bool> OtpSender::sendOtp(QString email) {
    QPointer self(this);
    const SmtpSettings settings = m_settings;
    const QString secret = co_await password();
    if (!self)
        co_return false;
    if (settings.host.isEmpty() || settings.user.isEmpty() || secret.isEmpty()) {
        logLine(QStringLiteral("❌ OTP not sent: the SMTP host, user or password is not set"));
        co_return false;
    }

    // The new code replaces the old one before anything can fail: an earlier mail never counts again.
    m_code = QString::number(QRandomGenerator::system()->bounded(100000, 1000000));
    m_acceptedAt.reset();
    const quint64 generation = ++m_generation;

    email = email.trimmed();
    const QString sender = settings.senderAddress();
    QUrl url;
    url.setScheme(QStringLiteral("smtp"));
    url.setHost(settings.host, QUrl::StrictMode);
    url.setPort(settings.port);
    if (!url.isValid() || url.host().isEmpty() || !plainAddress(email) || !plainAddress(sender)) {
        logLine(QStringLiteral("❌ OTP not sent: unusable mail server or address"));
        co_return false;
    }
    Mail mail;
    mail.url = url.toString(QUrl::FullyEncoded).toUtf8();
    mail.user = settings.user.toUtf8();
    mail.password = secret.toUtf8();
    mail.caFile = settings.caFile.toUtf8();
    mail.from = sender.toLatin1();
    mail.to = email.toLatin1();
    mail.headers = {"Date: " + m_clock->now().toString(Qt::RFC2822Date).toLatin1(),
                    "From: " + displayName(senderName) + " <" + mail.from + ">", "To: <" + mail.to + ">",
                    "Subject: " + headerText(QStringLiteral("Verification Code - ") + senderName)};
    mail.html = mailBody(m_code).toUtf8();

    // Built outside the co_await: GCC 12 frees temporaries of a co_await expression too early.
    QFuture<QString> delivery = QtConcurrent::run(deliver, std::move(mail));
    const QString error = co_await delivery;
    if (!self)
        co_return false;
    if (!error.isEmpty()) {
        logLine(QStringLiteral("❌ Failed to send OTP: ") + error);
        co_return false;
    }
    if (generation == m_generation)
        m_acceptedAt = m_clock->now();
    logLine(QStringLiteral("✅ OTP mail accepted by the server"));
    co_return true;
}

bool OtpSender::hasCode() const {
    return m_acceptedAt && m_clock->now() < m_acceptedAt->addMSecs(validityMs);
}

bool OtpSender::verifyOtp(const QString& typed) const {
    return hasCode() && typed.trimmed() == m_code;
}
