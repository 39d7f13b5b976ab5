#pragma once

#include "core/json.h"
#include "core/media.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

// What came back from one request. A call "fails" when no whole HTTP answer arrived or its body is
// not readable JSON; then `error` holds a readable text for the screens' "Error: " messages.
struct ApiReply {
    int status = 0; // HTTP status, 0 when no answer arrived
    QByteArray body;
    QString text; // body decoded as UTF-8 or Latin-1, by content type
    Json json;    // the decoded answer, null on failure
    QString error;
    // The Api is going away (the program is closing) and dropped the request: stop, send nothing more.
    bool cancelled = false;

    bool failed() const { return !error.isEmpty(); }
    // Only the JSON boolean true in "success" means success.
    bool success() const { return !failed() && json::isTrue(json::at(json, "success")); }
    // The answer's "message" when it has one, else `fallback`.
    QString message(const QString& fallback) const { return json::textOr(json, "message", fallback); }
};

using ApiFields = QList<std::pair<QString, QString>>;

// How an answer's bytes become text: by its content type (UTF-8 for JSON or charset=utf-8, else
// Latin-1), or always as UTF-8 for the endpoints whose answers are known to be UTF-8 whatever their
// server says.
enum class AnswerText { ByContentType, Utf8 };

struct ApiFile {
    QString field;
    QString path;
};

// The one gateway to the backend: forms addresses and sends the four kinds of request over one
// long-lived QNetworkAccessManager. A request is only given up when nothing moves either way for
// the inactivity time-out: a slow server or a long upload is waited for, a silent one is not.
class Api : public QObject {
    Q_OBJECT
public:
    // Larger answers are refused ("Answer too large") as soon as they pass this size.
    static constexpr qint64 maxAnswerBytes = 32 * 1024 * 1024;

    explicit Api(const QString& baseUrl, QObject* parent = nullptr);
    ~Api() override;

    // How long a request may go without a byte sent or received before it fails.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // Empty name: empty text; "http..." unchanged; otherwise base URL + "API/" + name (one leading "/"
    // dropped).
    QString getUrl(const QString& name) const;

    QCoro::Task<ApiReply> postJson(QString name, Json body);
    QCoro::Task<ApiReply> postForm(QString name, ApiFields fields);
    QCoro::Task<ApiReply> get(QString name, ApiFields query = {});
    QCoro::Task<ApiReply> postMultipart(QString name, ApiFields fields, QList<ApiFile> files,
                                        AnswerText answerText = AnswerText::ByContentType);
    // GETs a file (a picture) under the same rules as every request: address checks, same-origin
    // redirects, size cap and inactivity time-out. `progress` hears (received, total; -1 unknown).
    using Progress = MediaLoader::Progress;
    QCoro::Task<MediaReply> fetchMedia(QString name, Progress progress = {});
    // Addresses and fetches as above, for the widgets that show pictures.
    MediaLoader mediaLoader();

    // The session the backend gave at login, when it gave one. Kept in memory only (the login page
    // always comes first, so nothing needs to outlive the program) and sent as a bearer header to the
    // backend's own origin (scheme, host and port of the base URL) alone: never to another origin,
    // a picture elsewhere included, and never across a redirect (redirects stay on their origin).
    // A token that could not stand in a header is not kept. Without one nothing is sent.
    void setSessionToken(const QString& token);
    void forgetSession();
    bool hasSession() const { return !m_token.isEmpty(); }
    // What the user is told when the backend ends the session.
    static QString sessionEndedText();

    // Origins besides the backend's own ("https://cdn.example") that pictures may be fetched from;
    // a picture anywhere else is not fetched at all.
    void setMediaOrigins(const QStringList& origins);
    // Whether a picture at `url` may be fetched: on the backend's origin or one set above.
    bool mediaAllowed(const QUrl& url) const;

    // For tests against a local TLS server signed by their own CA.
    void setSslConfiguration(const QSslConfiguration& configuration) { m_ssl = configuration; }

    // Why `url` may not be used to reach the backend, or an empty text when it may: a valid address
    // with a host, over https, or over plain http to a loopback host only.
    static QString addressProblem(const QString& url);

    static QByteArray encodeFields(const ApiFields& fields);
    static ApiReply decode(int status, const QByteArray& contentType, const QByteArray& body,
                           AnswerText answerText = AnswerText::ByContentType);

Q_SIGNALS:
    // The backend answered 401 to a request that carried the current session token: the session is
    // over and has been forgotten. The request's caller then gets a cancelled reply.
    void sessionEnded();

private:
    bool onBackendOrigin(const QUrl& url) const;
    std::optional<QNetworkRequest> request(const QString& url, QString* error) const;
    QCoro::Task<ApiReply> finish(QNetworkReply* reply, AnswerText answerText = AnswerText::ByContentType);
    QCoro::Task<MediaReply> receive(QNetworkReply* reply, Progress progress);

    QString m_base;
    QUrl m_baseUrl;
    QList<QUrl> m_mediaOrigins;
    QByteArray m_token; // the bearer header's value, "Bearer <token>"; empty without a session
    std::optional<QSslConfiguration> m_ssl;
    std::chrono::milliseconds m_timeout = std::chrono::seconds(60);
    QNetworkAccessManager m_network;
};
