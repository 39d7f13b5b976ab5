/*
 * Runs a small HTTP server in its own thread and plays back queued answers by path. accept() gives
 * each socket a Connection, which collects head and body, then hands the finished request to
 * take(); that records it and picks the answer, which is written at once or kept until release().
 * The test's thread and the listening thread share the answers, the requests and the released flag
 * under one mutex, while sockets are touched only in the listening thread. An answer has to be
 * queued before its request comes in, or the client gets a 404.
 */
#include "scripted_server.h"

#include <QHostAddress>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>

QList<std::pair<QString, QString>> ScriptedServer::Request::fields() const {
    QList<std::pair<QString, QString>> list;
    const QByteArray source = method == QStringLiteral("GET") ? query.toUtf8() : body;
    // Splitting empty bytes would still give one piece, and so a field with an empty name.
    if (source.isEmpty())
        return list;
    for (const QByteArray& pair : source.split('&')) {
        // A pair without '=' is a name with an empty value: "a=1&b" gives ("a", "1") and ("b",
        // "").
        const qsizetype eq = pair.indexOf('=');
        const QByteArray key = eq < 0 ? pair : pair.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        // '+' turns into a space before the percent codes are decoded, so an encoded plus
        // survives: "a+b%2Bc" gives "a b+c".
        auto decode = [](QByteArray text) { return QUrl::fromPercentEncoding(text.replace('+', ' ')); };
        list.append({decode(key), decode(value)});
    }
    return list;
}

QStringList ScriptedServer::Request::partNames() const {
    QStringList names;
    for (const Part& each : parts)
        names << each.name;
    return names;
}

std::optional<QString> ScriptedServer::Request::part(const QString& name) const {
    // The first part of that name wins; one sent empty gives an empty string, not nullopt.
    for (const Part& each : parts)
        if (each.name == name)
            return QString::fromUtf8(each.body);
    return std::nullopt;
}

namespace {

constexpr qsizetype headLimit = 1024 * 1024;
constexpr qsizetype readStep = 64 * 1024; // read between two pauses of a slow link

QByteArray reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 307:
        return "Temporary Redirect";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

// The value of `name` among the parameters of a header (`form-data; name="logo"`), unquoted.
QString parameter(const QByteArray& header, const QByteArray& name) {
    // Group 1 is the value with its quotes, group 2 the text inside them. The name must follow the
    // start or a semicolon, which keeps "name" from matching inside "filename=".
    const QRegularExpression pattern(QStringLiteral("(?:^|;)\\s*%1=(\"([^\"]*)\"|[^;\\s]*)")
                                         .arg(QRegularExpression::escape(QString::fromLatin1(name))),
                                     QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(QString::fromUtf8(header));
    if (!match.hasMatch())
        return {};
    const QString value = match.captured(1);
    return value.startsWith(u'"') ? match.captured(2) : value;
}

QList<ScriptedServer::Part> multipartParts(const QByteArray& body, const QByteArray& boundary) {
    QList<ScriptedServer::Part> parts;
    const QByteArray delimiter = "--" + boundary;
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        at += delimiter.size();
        if (body.mid(at, 2) == "--")
            break;
        at += 2; // the line break after the delimiter
        const qsizetype headEnd = body.indexOf("\r\n\r\n", at);
        // The line break before a delimiter belongs to the delimiter, not to the part's body.
        const qsizetype next = body.indexOf("\r\n" + delimiter, at);
        // A part without its blank line or its closing delimiter ends the parsing; the parts
        // before it are kept.
        if (headEnd < 0 || next < 0 || headEnd > next)
            break;
        ScriptedServer::Part part;
        for (const QByteArray& line : body.mid(at, headEnd - at).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                part.name = parameter(value, "name");
                part.fileName = parameter(value, "filename");
            } else if (name == "content-type") {
                part.contentType = QString::fromUtf8(value);
            }
        }
        part.body = body.mid(headEnd + 4, next - headEnd - 4);
        parts << part;
        // Steps over the line break, so `at` is on the dashes of the next delimiter, as at the
        // start of the loop.
        at = next + 2;
    }
    return parts;
}

} // namespace

// One accepted connection, in the listening thread: reads one request, records it, answers it
// (or holds the answer until release()) and closes.
class ScriptedServer::Connection {
public:
    Connection(ScriptedServer& server, QTcpSocket* socket)
        : m_server(server)
        , m_socket(socket) {}

    void read() {
        // Runs again on each readyRead, with its progress kept in the members. During a rest new
        // data stays unread until the timer calls back.
        if (m_resting || m_done)
            return;
        // An empty method means the head has not been parsed yet.
        if (m_request.method.isEmpty()) {
            m_buffer += m_socket->readAll();
            const qsizetype end = m_buffer.indexOf("\r\n\r\n");
            if (end < 0) {
                if (m_buffer.size() > headLimit)
                    m_socket->abort();
                return;
            }
            readHead(m_buffer.left(end));
            // Body bytes that came along with the head stay in the buffer as the start of the
            // body.
            m_buffer.remove(0, end + 4);
            // Looked up before the body is read, while the answer itself is taken after it.
            // Without the buffer limit Qt would go on draining the connection during a rest and
            // the client would not be slowed.
            m_pause = m_server.readPause(m_request.path);
            if (m_pause > 0)
                m_socket->setReadBufferSize(readStep);
        }
        // Reads no further than the stated length. With length 0, as for a plain GET, the loop is
        // skipped and the request is complete.
        while (m_buffer.size() < m_length) {
            const QByteArray more = m_socket->read(std::min(readStep, m_length - m_buffer.size()));
            if (more.isEmpty())
                return;
            m_buffer += more;
            m_sinceRest += more.size();
            if (m_pause > 0 && m_sinceRest >= readStep) {
                // Stands for a slow link: the client can only send as fast as this side reads.
                m_sinceRest = 0;
                m_resting = true;
                // The socket is the timer's context: if it is deleted during the rest, the
                // callback, which uses this object, does not run.
                QTimer::singleShot(m_pause, m_socket, [this] {
                    m_resting = false;
                    read();
                });
                return;
            }
        }
        m_done = true;
        finish();
    }

    // Sends an answer held until release().
    void answerHeld() {
        if (m_held) {
            // Cleared first, so a second release() does not answer twice.
            m_held = false;
            respond(m_answer);
        }
    }

private:
    void readHead(const QByteArray& head) {
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> words = lines.value(0).trimmed().split(' ');
        m_request.method = QString::fromLatin1(words.value(0));
        const QByteArray target = words.value(1);
        const qsizetype query = target.indexOf('?');
        // "/a%20b?x=1" gives the path "/a b" and the query "x=1", which stays encoded until
        // fields() decodes it.
        m_request.path = QUrl::fromPercentEncoding(query < 0 ? target : target.left(query));
        if (query >= 0)
            m_request.query = QString::fromUtf8(target.mid(query + 1));
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            // Names are stored in lower case because header() looks them up so; a repeated header
            // keeps its last value.
            if (colon > 0)
                m_request.headers.insert(QString::fromLatin1(lines[i].left(colon).trimmed()).toLower(),
                                         QString::fromUtf8(lines[i].mid(colon + 1).trimmed()));
        }
        m_length = m_request.header(QStringLiteral("content-length")).toLongLong();
    }

    void finish() {
        m_request.body = m_buffer.left(m_length);
        const QByteArray type = m_request.header(QStringLiteral("content-type")).toUtf8();
        if (type.toLower().startsWith("multipart/form-data")) {
            m_request.parts = multipartParts(m_request.body, parameter(type, "boundary").toUtf8());
            // A multipart request is recorded through its parts alone, so its body, and with it
            // fields(), is empty.
            m_request.body.clear();
        }
        // Recorded even if the answer is then held, so a test can see the request arrive before it
        // calls release().
        m_answer = m_server.take(m_request);
        if (m_answer.hold && !m_server.released())
            m_held = true;
        else
            respond(m_answer);
    }

    void respond(const Answer& answer) {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reason(answer.status) +
                          "\r\nContent-Type: " + answer.contentType + "\r\nConnection: close\r\n";
        for (const auto& [name, value] : answer.headers)
            head += name + ": " + value + "\r\n";
        // Chunk sizes are in hexadecimal: a body of 100000 bytes goes out as chunks "10000"
        // (65536) and "86a0" (34464), then the closing "0". cutAfter has no effect here.
        if (answer.chunked) {
            m_socket->write(head + "Transfer-Encoding: chunked\r\n\r\n");
            for (qsizetype at = 0; at < answer.body.size(); at += readStep) {
                const QByteArray chunk = answer.body.mid(at, readStep);
                m_socket->write(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
            }
            m_socket->write("0\r\n\r\n");
        } else {
            m_socket->write(head + "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n\r\n");
            // A cut answer announces the whole body and closes part way through it.
            m_socket->write(answer.cutAfter >= 0 ? answer.body.left(answer.cutAfter) : answer.body);
        }
        // Closes only after the pending bytes are written.
        m_socket->disconnectFromHost();
    }

    ScriptedServer& m_server;
    QTcpSocket* m_socket;
    QByteArray m_buffer;
    Request m_request;
    qsizetype m_length = 0;
    int m_pause = 0;
    qsizetype m_sinceRest = 0;
    bool m_resting = false;
    bool m_done = false;
    bool m_held = false;
    Answer m_answer;
};

ScriptedServer::ScriptedServer(int receiveBuffer)
    : m_home(std::make_unique<QObject>())
    , m_receiveBuffer(receiveBuffer) {
    m_thread.setObjectName(QStringLiteral("ScriptedServer"));
    m_home->moveToThread(&m_thread);
    m_thread.start();
    // The listener has to be created in the thread that serves it. Blocking until then means the
    // port is set when the constructor returns, so baseUrl() reads it without the lock.
    QMetaObject::invokeMethod(
        m_home.get(),
        [this] {
            m_listener = new QTcpServer(m_home.get());
            QObject::connect(m_listener, &QTcpServer::newConnection, m_listener, [this] { accept(); });
            if (!m_listener->listen(QHostAddress::LocalHost))
                qFatal("the scripted server cannot listen: %s", qPrintable(m_listener->errorString()));
            m_port = m_listener->serverPort();
        },
        Qt::BlockingQueuedConnection);
}

ScriptedServer::~ScriptedServer() {
    release();
    // Queued behind the call release() has just posted to the same object, so held answers are
    // written first. Deleting the listener also deletes the sockets it accepted, its children, and
    // their connections with them.
    QMetaObject::invokeMethod(
        m_home.get(), [this] { delete m_listener; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void ScriptedServer::accept() {
    // One signal can stand for several waiting connections.
    while (QTcpSocket* socket = m_listener->nextPendingConnection()) {
        if (m_receiveBuffer > 0)
            socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, m_receiveBuffer);
        auto connection = std::make_shared<Connection>(*this, socket);
        // Drops the entries of closed connections, so the list does not grow with each request.
        std::erase_if(m_connections, [](const auto& each) { return each.expired(); });
        m_connections.push_back(connection);
        // The socket owns its connection: both go together.
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [connection] { connection->read(); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Data that arrived before readyRead was connected would otherwise go unnoticed.
        connection->read();
    }
}

QString ScriptedServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

void ScriptedServer::answer(const QString& path, const Answer& answer) {
    const std::lock_guard lock(m_mutex);
    m_answers[path].push_back(answer);
}

void ScriptedServer::release() {
    {
        const std::lock_guard lock(m_mutex);
        // Set before the call is posted: a connection that still saw it false is already marked as
        // held when the call runs in its thread, and a later one answers at once. It stays set, so
        // later answers are not held either.
        m_open = true;
    }
    QMetaObject::invokeMethod(
        m_home.get(),
        [this] {
            for (const auto& each : m_connections)
                if (const auto connection = each.lock())
                    connection->answerHeld();
        },
        Qt::QueuedConnection);
}

bool ScriptedServer::released() const {
    const std::lock_guard lock(m_mutex);
    return m_open;
}

int ScriptedServer::readPause(const QString& path) const {
    const std::lock_guard lock(m_mutex);
    const auto it = m_answers.find(path);
    return it == m_answers.end() || it->second.empty() ? 0 : it->second.front().readPauseMs;
}

ScriptedServer::Answer ScriptedServer::take(const Request& request) {
    const std::lock_guard lock(m_mutex);
    // Recorded before the lookup, so requests without a scripted answer are listed too.
    m_requests << request;
    auto it = m_answers.find(request.path);
    if (it == m_answers.end() || it->second.empty())
        return {R"({"success":false,"message":"no scripted answer"})", "application/json", 404};
    const Answer answer = it->second.front();
    // With A and B queued, three requests get A, B and B. An answer added once only A is left
    // waits behind it: the next request gets A again.
    if (it->second.size() > 1)
        it->second.pop_front();
    return answer;
}

QList<ScriptedServer::Request> ScriptedServer::requests() const {
    const std::lock_guard lock(m_mutex);
    // A copy, which the caller can go through while the server records more.
    return m_requests;
}

QList<ScriptedServer::Request> ScriptedServer::requests(const QString& path) const {
    QList<Request> matching;
    // requests() takes the lock itself; holding it here as well would deadlock, as the mutex is
    // not recursive.
    for (const Request& request : requests())
        if (request.path == path)
            matching << request;
    return matching;
}
