#pragma once

#include "core/clock.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

// A clock a test moves by hand. The computer's clock (`at`, which its user may set) and the monotonic
// clock are apart: advance() moves both, as time passing does; setting `at` moves only the first.
class MovedClock : public Clock {
public:
    explicit MovedClock(QDateTime start = QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC))
        : at(std::move(start)) {}
    QDateTime at;
    qint64 elapsedMs = 0;
    QDateTime now() const override { return at; }
    qint64 monotonicMs() const override { return elapsedMs; }
    void advance(qint64 ms) {
        at = at.addMSecs(ms);
        elapsedMs += ms;
    }
};

namespace testfiles {

// The bytes of a plain PNG picture of the given size.
inline QByteArray png(int width, int height, const QColor& fill = Qt::darkGreen) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Writes `bytes` to `name` in `dir`; the path written, or empty when it could not be.
inline QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

} // namespace testfiles
