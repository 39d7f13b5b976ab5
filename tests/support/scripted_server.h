#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <QThread>

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QTcpServer;

// A loopback HTTP server inside the test process that answers each path with the exact bytes a
// case gives and records every request, so a test can assert what the client sent. It speaks just
// the HTTP/1.1 the client does (one request a connection, bodies of a stated length), on Qt's own
// sockets in a thread of its own, so the same tests run on Linux and on Windows.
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
    class Connection;
    friend class Connection;

    void accept();
    // What the listening thread asks of the server's shared state.
    Answer take(const Request& request);
    int readPause(const QString& path) const;
    bool released() const;

    QThread m_thread;
    // Both live in m_thread, and only that thread touches them and the connections.
    std::unique_ptr<QObject> m_home;
    QTcpServer* m_listener = nullptr;
    std::vector<std::weak_ptr<Connection>> m_connections;
    int m_receiveBuffer = 0;
    quint16 m_port = 0;
    mutable std::mutex m_mutex;
    bool m_open = false;
    std::map<QString, std::deque<Answer>> m_answers;
    QList<Request> m_requests;
};
