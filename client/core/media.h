#pragma once

#include <QByteArray>
#include <QString>

#include <QCoroTask>

#include <functional>

// Raw bytes of a file fetched from the backend (a picture), not decoded as JSON.
struct MediaReply {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    QString error;
    bool cancelled = false; // dropped because the program is closing

    bool failed() const { return !error.isEmpty(); }
    bool ok() const { return !failed() && status >= 200 && status < 300; }
};

// Where pictures come from: the address a source stands for (a web address, or a backend file
// name) and its bytes. Widgets that show pictures are handed one, so they know nothing of the network;
// the program's comes from the Api.
struct MediaLoader {
    // Bytes received so far and the total (-1 when the server does not say).
    using Progress = std::function<void(qint64 received, qint64 total)>;
    std::function<QString(const QString& source)> address;
    std::function<QCoro::Task<MediaReply>(QString url, Progress progress)> fetch;
};
