#pragma once

#include <QDateTime>
#include <QElapsedTimer>

// Where time-dependent code asks for the time, so tests can move it instead of waiting.
class Clock {
public:
    Clock() { m_started.start(); }
    virtual ~Clock() = default;
    // Wall time, for what is shown or sent: dates, a mail's Date header.
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
    // Milliseconds on a monotonic clock, for measuring how long something has lasted (a code's
    // validity, a countdown): setting the computer's clock neither stretches nor cuts them.
    virtual qint64 monotonicMs() const { return m_started.elapsed(); }

private:
    QElapsedTimer m_started;
};
