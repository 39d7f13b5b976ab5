#include "api.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QUrl>

#include <QCoroNetworkReply>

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
    if (!m_base.isEmpty() && !m_base.endsWith(QLatin1Char('/')))
        m_base += QLatin1Char('/');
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

std::optional<QNetworkRequest> Api::request(const QString& url, QString* error) const {
    const QUrl parsed = QUrl::fromEncoded(url.toUtf8(), QUrl::StrictMode);
    if (m_base.isEmpty() && !url.startsWith(QStringLiteral("http"))) {
        *error = QStringLiteral("No backend address is set (PARTY_BASE_URL)");
        return std::nullopt;
    }
    if (!parsed.isValid() || parsed.host().isEmpty()) {
        *error = QStringLiteral("Invalid backend address: %1").arg(url);
        return std::nullopt;
    }
    const QString scheme = parsed.scheme().toLower();
    if (scheme != QStringLiteral("https") && !(scheme == QStringLiteral("http") && isLoopback(parsed.host()))) {
        *error = QStringLiteral("The backend must be reached over https: %1").arg(parsed.toDisplayString());
        return std::nullopt;
    }
    QNetworkRequest request(parsed);
    request.setTransferTimeout(0);
    if (m_ssl)
        request.setSslConfiguration(*m_ssl);
    return request;
}

ApiReply Api::decode(int status, const QByteArray& contentType, const QByteArray& body) {
    ApiReply reply;
    reply.status = status;
    reply.body = body;
    const QByteArray type = contentType.toLower();
    const bool utf8 = type.contains("application/json") || type.contains("charset=utf-8");
    reply.text = utf8 ? QString::fromUtf8(body) : QString::fromLatin1(body);
    reply.json = Json::parse(reply.text.toStdString(), nullptr, false);
    if (reply.json.is_discarded()) {
        reply.json = nullptr;
        const QString start = reply.text.left(80).simplified();
        reply.error = start.isEmpty()
                          ? QStringLiteral("Empty answer from server (HTTP %1)").arg(status)
                          : QStringLiteral("Unreadable answer from server (HTTP %1): %2").arg(status).arg(start);
    }
    return reply;
}

QCoro::Task<ApiReply> Api::finish(QNetworkReply* pending) {
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(pending, [](QNetworkReply* r) { r->deleteLater(); });
    co_await reply.get();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An HTTP error status still carries an answer, which the screens read; only a missing answer fails.
    if (!status.isValid())
        co_return failure(reply->error() == QNetworkReply::OperationCanceledError ? QStringLiteral("Request cancelled")
                                                                                   : reply->errorString());
    co_return decode(status.toInt(), reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reply->readAll());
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
    request->setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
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

QCoro::Task<ApiReply> Api::postMultipart(QString name, ApiFields fields, QList<ApiFile> files) {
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
            co_return failure(QStringLiteral("Cannot read %1: %2").arg(file.path, reason));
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
    co_return co_await finish(reply);
}
