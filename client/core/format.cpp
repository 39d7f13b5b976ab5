/*
 * Turns numbers and ISO date texts into the strings shown on screen, and reads such dates into
 * QDateTime values. The functions keep no changing state and do not call each other. Bad input is
 * answered with a value instead of an error: non-finite numbers count as zero, and unreadable text
 * comes back unchanged or as an invalid date.
 */
#include "core/format.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <array>
#include <charconv>
#include <cmath>

namespace format {

QString shortestDecimal(double value, bool keepPoint) {
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // The largest double has 309 digits before the point and the tiniest need fewer than 350
    // characters, so the result fits and its error code is not examined.
    std::array<char, 400> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
    if (keepPoint && !text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QString twoDecimals(double value) {
    if (!std::isfinite(value))
        value = 0;
    QString text = QString::number(value, 'f', 2);
    // A small negative such as -0.001 rounds to "-0.00", so the sign is dropped.
    return text == QStringLiteral("-0.00") ? QStringLiteral("0.00") : text;
}

QString wholeNumber(double value) {
    if (!std::isfinite(value))
        value = 0;
    // round() takes halves away from zero, so 2.5 gives 3; -0.4 gives negative zero, handled
    // below.
    QString text = QString::number(std::round(value), 'f', 0);
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

QString indianGrouping(const QString& amount) {
    static const QRegularExpression whole(QStringLiteral("^\\d+$"));
    if (!whole.match(amount).hasMatch())
        return amount;
    QString digits = amount;
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.size() <= 3)
        return digits;
    // The last three digits stay together, then pairs are taken from the right: 1234567 starts as
    // 567 with 1234 left, then becomes 34,567 and 12,34,567.
    QString head = digits.left(digits.size() - 3);
    QString grouped = digits.right(3);
    while (!head.isEmpty()) {
        const qsizetype take = std::min<qsizetype>(2, head.size());
        grouped.prepend(head.right(take) + QLatin1Char(','));
        head.chop(take);
    }
    return grouped;
}

QString dateTime(const QString& iso) {
    if (iso.isEmpty())
        return QStringLiteral("-");
    QString normalised = iso.trimmed();
    // Both "2024-05-01 14:30:00" and "2024-05-01T14:30:00" are ISO-8601 date-times.
    if (normalised.size() > 10 && normalised.at(10) == QLatin1Char(' '))
        normalised[10] = QLatin1Char('T');
    const QDateTime parsed = QDateTime::fromString(normalised, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return iso;
    // Printed in the zone the text carried: a time ending in Z stays in UTC.
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(parsed, QStringLiteral("dd-MM-yyyy HH:mm"));
}

QDateTime isoDateTime(const QString& text) {
    QString normalised = text.trimmed();
    if (normalised.size() == 10) {
        const QDate date = QDate::fromString(normalised, Qt::ISODate);
        return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
    }
    if (normalised.size() > 10 && normalised.at(10) == QLatin1Char(' '))
        normalised[10] = QLatin1Char('T');
    // The size test comes first so that index 10 is not read in a shorter text.
    if (normalised.size() < 11 || normalised.at(10) != QLatin1Char('T'))
        return {};
    return QDateTime::fromString(normalised, Qt::ISODateWithMs);
}

} // namespace format
