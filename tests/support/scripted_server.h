#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

// A loopback HTTP server inside the test process that answers each path with the exact bytes a
// case gives and records every request, so a test can assert what the client sent.
class ScriptedServer {
public:
    struct Part {
        QString name;
        QString fileName;
        QString contentType;
        QByteArray body;
    };
    struct Request {
        QString method;
        QString path;  // without the query
        QString query; // raw, as sent
        QMap<QString, QString> headers;
        QByteArray body;
        QList<Part> parts; // multipart bodies, in order
        QString header(const QString& name) const { return headers.value(name.toLower()); }
        // Form fields (or query parameters) in the order sent, decoded.
        QList<std::pair<QString, QString>> fields() const;
        // The names of the multipart parts, in order.
        QStringList partNames() const;
        // The text of the part called `name`; nothing when it was not sent.
        std::optional<QString> part(const QString& name) const;
    };
    struct Answer {
        QByteArray body;
        QByteArray contentType = "application/json; charset=utf-8";
        int status = 200;
        bool hold = false; // wait for release() before answering
        // Extra response headers, e.g. Location.
        QList<std::pair<QByteArray, QByteArray>> headers = {};
        qsizetype cutAfter = -1; // announce the whole body, send this many bytes, then drop the connection
        bool chunked = false;    // send the body in chunks, without announcing its length
        int readPauseMs = 0;     // read the request body slowly: this pause after every 64 KiB
    };

    // A small `receiveBuffer` (bytes) keeps the client's sending in step with this side's reading:
    // otherwise the kernel takes megabytes at once and a slow read is not seen as slow.
    explicit ScriptedServer(int receiveBuffer = 0);
    ~ScriptedServer();

    QString baseUrl() const; // "http://127.0.0.1:PORT/"

    // Answers `path` ("/API/party_login.php") with `answer`: queued answers go out one per request,
    // the last one keeps answering.
    void answer(const QString& path, const Answer& answer);
    void answer(const QString& path, const QByteArray& json) { answer(path, Answer{json}); }
    // Lets every held answer go.
    void release();

    QList<Request> requests() const;
    QList<Request> requests(const QString& path) const;
    int count(const QString& path) const { return int(requests(path).size()); }

private:
    int readPause(const QString& path) const;
    void handle(const std::string& method, const httplib::Request& request, const std::string& body,
                const QList<Part>& parts, httplib::Response& response);

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_open = false;
    std::map<QString, std::deque<Answer>> m_answers;
    QList<Request> m_requests;
};
