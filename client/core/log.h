#pragma once

#include <QString>

// The console log: plain lines with the screen's own prefix, no levels.
// Never pass a password, a one-time code or any other secret.
//
// Every line is passed through `escapeForLog` first, so text from the server that holds a line
// break or a terminal escape sequence stays inside its own line and cannot forge another.
void logLine(const QString& line);

// Control characters written out as visible escapes: \n, \r, \t, and \xHH or \uHHHH for the rest
// (C0, DEL, C1, and the Unicode line and paragraph separators). Backslashes are left alone: the
// escaping keeps a line one line, it is not meant to be reversed.
QString escapeForLog(const QString& text);
