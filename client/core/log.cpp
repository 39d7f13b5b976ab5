/*
 * Makes any text fit on one console line: logLine passes its argument through escapeForLog and
 * hands the result to Qt's info log, while needsEscape picks out the characters to rewrite.
 */
#include "core/log.h"

#include <QDebug>

namespace {

bool needsEscape(char16_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
}

} // namespace

QString escapeForLog(const QString& text) {
    qsizetype first = 0;
    while (first < text.size() && !needsEscape(text[first].unicode()))
        ++first;
    if (first == text.size())
        return text;
    QString escaped = text.left(first);
    escaped.reserve(text.size() + 8);
    for (qsizetype i = first; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!needsEscape(c)) {
            escaped += text[i];
        } else if (c == u'\n') {
            escaped += QLatin1String("\\n");
        } else if (c == u'\r') {
            escaped += QLatin1String("\\r");
        } else if (c == u'\t') {
            escaped += QLatin1String("\\t");
        } else if (c <= 0xff) {
            // Two hex digits, zero-padded: an escape character (27) comes out as \x1b.
            escaped += QStringLiteral("\\x%1").arg(int(c), 2, 16, QLatin1Char('0'));
        } else {
            escaped += QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0'));
        }
    }
    return escaped;
}

void logLine(const QString& line) {
    // Without noquote, QDebug would put the string in quotes and escape its backslashes again.
    qInfo().noquote() << escapeForLog(line);
}
