#pragma once

#include <QString>

// The console log: plain lines with the screen's own prefix, no levels.
// Never pass a password, a one-time code or any other secret.
void logLine(const QString& line);
