/*
 * Runs an httplib server on its own thread and plays back answers queued by path. GET and POST
 * both end in handle(), which records the request, picks the answer and shapes the response as
 * plain, chunked or cut short. The test thread and the server's threads share the answers, the
 * recorded requests and the release flag, all under m_mutex. A test queues its answers before the
 * client asks, since a path with no answer gets a 404.
 */
#include "scripted_server.h"

#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <chrono>

#include <sys/socket.h>

#include <httplib.h>

QList<std::pair<QString, QString>> ScriptedServer::Request::fields() const {
    QList<std::pair<QString, QString>> list;
    const QByteArray source = method == QStringLiteral("GET") ? query.toUtf8() : body;
    if (source.isEmpty())
        return list;
    // "a=1+2&b" gives ("a", "1 2") and ("b", ""). Plus signs turn into spaces before percent
    // decoding, so an encoded %2B still comes out as a plus.
    for (const QByteArray& pair : source.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        const QByteArray key = eq < 0 ? pair : pair.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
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
    for (const Part& each : parts)
        if (each.name == name)
            return QString::fromUtf8(each.body);
    return std::nullopt;
}

ScriptedServer::ScriptedServer(int receiveBuffer)
    : m_server(std::make_unique<httplib::Server>()) {
    // Setting this callback replaces httplib's own, so the defaults are applied by hand first.
    if (receiveBuffer > 0) {
        // Set on the listening socket; accepted connections inherit it.
        m_server->set_socket_options([receiveBuffer](int socket) {
            httplib::default_socket_options(socket);
            setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
        });
    }
    m_server->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string none;
        const QList<Part> noParts;
        handle("GET", request, none, noParts, response);
    });
    // Read with a content reader so multipart bodies arrive as raw bytes, parts in their order.
    m_server->Post(".*", [this](const httplib::Request& request, httplib::Response& response,
                                const httplib::ContentReader& reader) {
        std::string body;
        QList<Part> parts;
        // Looks at the front answer without taking it; handle() consumes it once the body has been
        // read.
        const int pause = readPause(QString::fromStdString(request.path));
        size_t sinceRest = 0;
        // Stands for a slow link: the client can only send as fast as this side reads.
        auto rest = [pause, &sinceRest](size_t length) {
            sinceRest += length;
            // Counts bytes across calls: with blocks of 16 KiB, every fourth one brings a pause.
            if (pause > 0 && sinceRest >= 64 * 1024) {
                sinceRest = 0;
                std::this_thread::sleep_for(std::chrono::milliseconds(pause));
            }
        };
        if (request.is_multipart_form_data()) {
            // httplib announces a part through the first callback before passing its content to
            // the second, possibly in several pieces, so parts.last() is the part being filled.
            reader(
                [&parts](const httplib::MultipartFormData& file) {
                    parts << Part{QString::fromStdString(file.name),
                                  QString::fromStdString(file.filename),
                                  QString::fromStdString(file.content_type),
                                  {}};
                    return true;
                },
                [&parts, &rest](const char* data, size_t length) {
                    parts.last().body.append(data, qsizetype(length));
                    rest(length);
                    return true;
                });
        } else {
            reader([&body, &rest](const char* data, size_t length) {
                body.append(data, length);
                rest(length);
                return true;
            });
        }
        handle("POST", request, body, parts, response);
    });
    m_server->set_keep_alive_max_count(1);
    // Binding here, before the thread starts, means the port is known by the time baseUrl() can be
    // called.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // Returns only once the listen loop runs, so stop() in the destructor meets a running server.
    while (!m_server->is_running())
        std::this_thread::yield();
}

ScriptedServer::~ScriptedServer() {
    // Must come before stop() and join(): a handler still waiting on a held answer would keep the
    // server thread from ending.
    release();
    m_server->stop();
    m_thread.join();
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
        // Nothing sets this back to false, so after one release() later answers marked hold go out
        // without waiting. It changes under the mutex so that a handler about to wait cannot miss
        // it.
        m_open = true;
    }
    m_released.notify_all();
}

int ScriptedServer::readPause(const QString& path) const {
    const std::lock_guard lock(m_mutex);
    const auto it = m_answers.find(path);
    return it == m_answers.end() || it->second.empty() ? 0 : it->second.front().readPauseMs;
}

QList<ScriptedServer::Request> ScriptedServer::requests() const {
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

QList<ScriptedServer::Request> ScriptedServer::requests(const QString& path) const {
    QList<Request> matching;
    // Works on the copy that requests() makes under the lock. Taking m_mutex here as well would
    // deadlock, as it is not recursive.
    for (const Request& request : requests())
        if (request.path == path)
            matching << request;
    return matching;
}

void ScriptedServer::handle(const std::string& method, const httplib::Request& request,
                            const std::string& body, const QList<Part>& parts, httplib::Response& response) {
    Request recorded;
    recorded.method = QString::fromStdString(method);
    recorded.path = QString::fromStdString(request.path);
    const auto queryStart = request.target.find('?');
    if (queryStart != std::string::npos)
        recorded.query = QString::fromStdString(request.target.substr(queryStart + 1));
    // Names are stored in lower case to match the lookup in Request::header(). The map holds one
    // value for a name, so a repeated header does not keep them all.
    for (const auto& [name, value] : request.headers)
        recorded.headers.insert(QString::fromStdString(name).toLower(), QString::fromStdString(value));
    recorded.body = QByteArray::fromStdString(body);
    recorded.parts = parts;

    Answer answer{R"({"success":false,"message":"no scripted answer"})", "application/json", 404};
    {
        std::unique_lock lock(m_mutex);
        // Recorded before any wait, so a test can see that a held request has arrived and only
        // then call release().
        m_requests << recorded;
        auto it = m_answers.find(recorded.path);
        if (it != m_answers.end() && !it->second.empty()) {
            answer = it->second.front();
            // With A and B queued, successive requests get A, B, B: the last entry is never
            // removed.
            if (it->second.size() > 1)
                it->second.pop_front();
        }
        // The wait gives up the mutex while it sleeps, so other requests, answer() and release()
        // can proceed. The answer was copied above because the queue may change meanwhile.
        if (answer.hold)
            m_released.wait(lock, [this] { return m_open; });
    }
    response.status = answer.status;
    for (const auto& [name, value] : answer.headers)
        response.set_header(name.toStdString(), value.toStdString());
    const std::string type = answer.contentType.toStdString();
    if (answer.cutAfter >= 0) {
        // Returning false mid-body makes httplib close the connection with the body unfinished.
        const QByteArray sent = answer.body.left(answer.cutAfter);
        response.set_content_provider(
            size_t(answer.body.size()), type, [sent](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset < size_t(sent.size()))
                    sink.write(sent.constData() + offset, size_t(sent.size()) - offset);
                return false;
            });
    } else if (answer.chunked) {
        const QByteArray body = answer.body;
        // httplib calls the provider after handle() has returned, hence the captured copy of the
        // body. A body of 150 KiB goes out as 64, 64 and 22 KiB, and the next call ends the
        // stream.
        response.set_chunked_content_provider(type, [body](size_t offset, httplib::DataSink& sink) {
            if (offset < size_t(body.size()))
                sink.write(body.constData() + offset,
                           std::min<size_t>(64 * 1024, size_t(body.size()) - offset));
            else
                sink.done();
            return true;
        });
    } else {
        response.set_content(answer.body.toStdString(), type);
    }
}
