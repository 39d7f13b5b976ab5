#pragma once

#include <QDateTime>

// Where time-dependent code asks for the time, so tests can move it instead of waiting.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
};
