#include "api.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <QCoroNetworkReply>

#include <algorithm>
#include <coroutine>

namespace {

bool isLoopback(const QString& host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

ApiReply failure(const QString& error) {
    ApiReply reply;
    reply.error = error;
    return reply;
}

// Why the reply was stopped from here, kept on the reply for the awaiting coroutine to read.
constexpr char stopReason[] = "partyStopReason";

void stop(QNetworkReply* reply, const QString& reason) {
    if (reply->isFinished())
        return;
    reply->setProperty(stopReason, reason);
    reply->abort();
}

// Errors of the connection itself, as opposed to those Qt derives from an HTTP status. They win over
// a status: a body cut off mid-way is a network failure, not an unreadable answer.
bool isNetworkError(QNetworkReply::NetworkError error) {
    return (error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
           error == QNetworkReply::ProtocolFailure;
}

// Whether the body is UTF-8: JSON always is; other types say so in a charset parameter, however it
// is spelt (charset="UTF-8", charset = utf-8, charset=utf8).
bool isUtf8(const QByteArray& contentType) {
    const QList<QByteArray> parts = contentType.split(';');
    if (parts.value(0).trimmed().toLower().contains("application/json"))
        return true;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const qsizetype equals = parts[i].indexOf('=');
        if (equals < 0 || parts[i].left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parts[i].mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2).trimmed();
        value = value.toLower();
        return value == "utf-8" || value == "utf8";
    }
    return false;
}

// Scheme, host and port, the port by its scheme's default when the address names none.
bool sameOrigin(const QUrl& a, const QUrl& b) {
    const QString scheme = a.scheme().toLower();
    const int defaultPort = scheme == QStringLiteral("https") ? 443 : 80;
    return !a.host().isEmpty() && scheme == b.scheme().toLower() &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(defaultPort) == b.port(defaultPort);
}

// A bearer token as RFC 6750 spells one (letters, digits and -._~+/ with = at the end): anything
// else could end the header line or add another.
bool isBearerToken(const QString& token) {
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9._~+/-]+=*$"));
    return token.size() <= 4096 && form.match(token).hasMatch();
}

// Resumes the awaiting coroutine from the event loop, after the events posted before it: pages
// closed just now (deleted later) are gone by then.
struct AfterPostedEvents {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) const {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [waiting] { waiting.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept {}
};

QString quoted(QString value) {
    // A name inside a Content-Disposition header: quotes and line breaks would end it early.
    return value.replace(QLatin1Char('"'), QStringLiteral("%22"))
        .replace(QLatin1Char('\r'), QStringLiteral("%0D"))
        .replace(QLatin1Char('\n'), QStringLiteral("%0A"));
}

} // namespace

Api::Api(const QString& baseUrl, QObject* parent)
    : QObject(parent)
    , m_base(baseUrl.trimmed()) {
    // Under the Api in the object tree, so whoever holds the Api can watch its traffic (tests do).
    m_network.setParent(this);
    if (!m_base.isEmpty() && !m_base.endsWith(QLatin1Char('/')))
        m_base += QLatin1Char('/');
    m_baseUrl = QUrl::fromEncoded(m_base.toUtf8(), QUrl::StrictMode);
}

void Api::setSessionToken(const QString& token) {
    forgetSession();
    if (isBearerToken(token))
        m_token = QByteArrayLiteral("Bearer ") + token.toLatin1();
}

QString Api::sessionEndedText() {
    return tr("Your session has ended. Please log in again.");
}

void Api::forgetSession() {
    m_token.fill('\0');
    m_token.clear();
}

void Api::setMediaOrigins(const QStringList& origins) {
    m_mediaOrigins.clear();
    for (const QString& origin : origins) {
        const QUrl parsed = QUrl::fromEncoded(origin.trimmed().toUtf8(), QUrl::StrictMode);
        if (parsed.isValid() && !parsed.host().isEmpty())
            m_mediaOrigins << parsed;
    }
}

bool Api::onBackendOrigin(const QUrl& url) const {
    return sameOrigin(url, m_baseUrl);
}

bool Api::mediaAllowed(const QUrl& url) const {
    if (onBackendOrigin(url))
        return true;
    return std::any_of(m_mediaOrigins.begin(), m_mediaOrigins.end(),
                       [&](const QUrl& origin) { return sameOrigin(url, origin); });
}

Api::~Api() {
    // Resume every waiting request now, with "cancelled", rather than leave its coroutine suspended for ever.
    const auto replies = m_network.findChildren<QNetworkReply*>();
    for (QNetworkReply* reply : replies)
        reply->abort();
}

QString Api::getUrl(const QString& name) const {
    if (name.isEmpty())
        return {};
    if (name.startsWith(QStringLiteral("http")))
        return name;
    return m_base + QStringLiteral("API/") + (name.startsWith(QLatin1Char('/')) ? name.mid(1) : name);
}

QByteArray Api::encodeFields(const ApiFields& fields) {
    QByteArray encoded;
    for (const auto& [key, value] : fields) {
        if (!encoded.isEmpty())
            encoded += '&';
        encoded += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return encoded;
}

QString Api::addressProblem(const QString& url) {
    const QUrl parsed = QUrl::fromEncoded(url.toUtf8(), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return tr("Invalid backend address: %1").arg(url);
    const QString scheme = parsed.scheme().toLower();
    if (scheme != QStringLiteral("https") && !(scheme == QStringLiteral("http") && isLoopback(parsed.host())))
        return tr("The backend must be reached over https: %1").arg(parsed.toDisplayString());
    return {};
}

std::optional<QNetworkRequest> Api::request(const QString& url, QString* error) const {
    const QUrl parsed = QUrl::fromEncoded(url.toUtf8(), QUrl::StrictMode);
    if (m_base.isEmpty() && !url.startsWith(QStringLiteral("http"))) {
        *error = tr("No backend address is set (PARTY_BASE_URL)");
        return std::nullopt;
    }
    if (QString problem = addressProblem(url); !problem.isEmpty()) {
        *error = std::move(problem);
        return std::nullopt;
    }
    QNetworkRequest request(parsed);
    request.setTransferTimeout(0); // our own inactivity time-out applies, see finish()
    // Only the address checked above is ever reached: a redirect elsewhere would carry the request
    // (a 307 re-sends the password) to a host never checked, or from https to plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    if (m_ssl)
        request.setSslConfiguration(*m_ssl);
    if (!m_token.isEmpty() && onBackendOrigin(parsed))
        request.setRawHeader(QByteArrayLiteral("Authorization"), m_token);
    return request;
}

ApiReply Api::decode(int status, const QByteArray& contentType, const QByteArray& body,
                     AnswerText answerText) {
    ApiReply reply;
    reply.status = status;
    reply.body = body;
    const bool utf8 = answerText == AnswerText::Utf8 || isUtf8(contentType);
    reply.text = utf8 ? QString::fromUtf8(body) : QString::fromLatin1(body);
    std::optional<Json> parsed = json::parse(reply.text.toStdString());
    if (parsed) {
        reply.json = std::move(*parsed);
    } else {
        const QString start = reply.text.left(80).simplified();
        reply.error = start.isEmpty()
                          ? tr("Empty answer from server (HTTP %1)").arg(status)
                          : tr("Unreadable answer from server (HTTP %1): %2").arg(status).arg(start);
    }
    return reply;
}

QCoro::Task<MediaReply> Api::receive(QNetworkReply* pending, Progress progress) {
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        pending, [](QNetworkReply* r) { r->deleteLater(); });
    MediaReply result;
    // Inactivity, not duration: every byte sent or received starts the wait again.
    auto* idle = new QTimer(pending);
    idle->setSingleShot(true);
    idle->setInterval(m_timeout);
    connect(idle, &QTimer::timeout, pending, [pending] { stop(pending, tr("No answer from the server")); });
    auto moved = [idle] { idle->start(); };
    connect(pending, &QNetworkReply::uploadProgress, idle, moved);
    connect(pending, &QNetworkReply::metaDataChanged, idle, moved);
    connect(pending, &QNetworkReply::redirected, idle, moved);
    // The body is only read at the end, so what is waiting is all that has come. Progress signals
    // are spaced out by Qt; readyRead comes with every piece.
    connect(pending, &QNetworkReply::readyRead, idle, [pending, idle] {
        idle->start();
        if (pending->bytesAvailable() > maxAnswerBytes)
            stop(pending, tr("Answer too large"));
    });
    connect(pending, &QNetworkReply::downloadProgress, idle,
            [pending, idle, progress](qint64 received, qint64 total) {
                idle->start();
                if (total > maxAnswerBytes)
                    stop(pending, tr("Answer too large"));
                else if (progress)
                    progress(received, total);
            });
    idle->start();
    co_await reply.get();
    idle->stop();

    const QString stopped = reply->property(stopReason).toString();
    if (!stopped.isEmpty()) {
        result.error = stopped;
        co_return result;
    }
    if (reply->error() == QNetworkReply::OperationCanceledError) {
        result.error = tr("Request cancelled");
        result.cancelled = true;
        co_return result;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An HTTP error status still carries an answer, which the screens read; only a missing or
    // broken answer fails.
    if (!status.isValid() || isNetworkError(reply->error())) {
        result.error = reply->errorString();
        co_return result;
    }
    if (reply->bytesAvailable() > maxAnswerBytes) {
        result.error = tr("Answer too large");
        co_return result;
    }
    result.status = status.toInt();
    result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    result.body = reply->readAll();
    co_return result;
}

QCoro::Task<ApiReply> Api::finish(QNetworkReply* pending, AnswerText answerText) {
    const QByteArray credential = pending->request().rawHeader(QByteArrayLiteral("Authorization"));
    QPointer self(this);
    const MediaReply raw = co_await receive(pending, {});
    // Only a refusal of the session a request carried ends it; a backend that gave no token has
    // its status ignored, as ever. Requests that were under way with the same session are dropped
    // the same way, and do not end a newer one.
    if (self && raw.status == 401 && !credential.isEmpty()) {
        if (credential == m_token) {
            forgetSession();
            Q_EMIT sessionEnded();
        }
        // Whoever sent the request may have closed with the session: let its page go first, so the
        // guard after its co_await sees it gone and nothing more is said on it.
        co_await AfterPostedEvents{};
        ApiReply ended = failure(sessionEndedText());
        ended.cancelled = true;
        co_return ended;
    }
    if (raw.failed()) {
        ApiReply reply = failure(raw.error);
        reply.cancelled = raw.cancelled;
        co_return reply;
    }
    co_return decode(raw.status, raw.contentType, raw.body, answerText);
}

MediaLoader Api::mediaLoader() {
    return {
        [this](const QString& source) { return getUrl(source); },
        [this](QString url, Progress progress) { return fetchMedia(std::move(url), std::move(progress)); }};
}

QCoro::Task<MediaReply> Api::fetchMedia(QString name, Progress progress) {
    QString error;
    const QString url = getUrl(name);
    // An answer could name any address: a picture elsewhere would tell a third party who looks at
    // what, and when. Refused here, before any name is looked up.
    if (!mediaAllowed(QUrl::fromEncoded(url.toUtf8(), QUrl::StrictMode))) {
        MediaReply reply;
        reply.error = tr("Pictures are only shown from the backend");
        co_return reply;
    }
    auto request = this->request(url, &error);
    if (!request) {
        MediaReply reply;
        reply.error = error;
        co_return reply;
    }
    co_return co_await receive(m_network.get(*request), std::move(progress));
}

QCoro::Task<ApiReply> Api::postJson(QString name, Json body) {
    QString error;
    auto request = this->request(getUrl(name), &error);
    if (!request)
        co_return failure(error);
    request->setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    const QByteArray payload = QByteArray::fromStdString(body.dump());
    co_return co_await finish(m_network.post(*request, payload));
}

QCoro::Task<ApiReply> Api::postForm(QString name, ApiFields fields) {
    QString error;
    auto request = this->request(getUrl(name), &error);
    if (!request)
        co_return failure(error);
    request->setHeader(QNetworkRequest::ContentTypeHeader,
                       QByteArrayLiteral("application/x-www-form-urlencoded"));
    co_return co_await finish(m_network.post(*request, encodeFields(fields)));
}

QCoro::Task<ApiReply> Api::get(QString name, ApiFields query) {
    QString url = getUrl(name);
    if (!query.isEmpty())
        url += QLatin1Char('?') + QString::fromLatin1(encodeFields(query));
    QString error;
    auto request = this->request(url, &error);
    if (!request)
        co_return failure(error);
    co_return co_await finish(m_network.get(*request));
}

QCoro::Task<ApiReply> Api::postMultipart(QString name, ApiFields fields, QList<ApiFile> files,
                                         AnswerText answerText) {
    QString error;
    auto request = this->request(getUrl(name), &error);
    if (!request)
        co_return failure(error);
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& [key, value] : fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(quoted(key)).toUtf8());
        part.setBody(value.toUtf8());
        multipart->append(part);
    }
    for (const ApiFile& file : files) {
        // Streamed from disk as it is: a video is never held whole in memory, nor recompressed.
        auto* source = new QFile(file.path, multipart);
        if (!source->open(QIODevice::ReadOnly)) {
            const QString reason = source->errorString();
            delete multipart;
            co_return failure(tr("Cannot read %1: %2").arg(file.path, reason));
        }
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                           .arg(quoted(file.field), quoted(QFileInfo(file.path).fileName()))
                           .toUtf8());
        part.setBodyDevice(source);
        multipart->append(part);
    }
    QNetworkReply* reply = m_network.post(*request, multipart);
    multipart->setParent(reply);
    co_return co_await finish(reply, answerText);
}
