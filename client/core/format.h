#pragma once

#include <QDateTime>
#include <QString>

// Number and date formatting shared by the screens. Locale is en_US throughout.
namespace format {

// Shortest text that reads back as the same double, never in exponent form;
// with `keepPoint`, a whole number gets ".0" (1250 gives 1250.0, 12.75 stays 12.75).
QString shortestDecimal(double value, bool keepPoint);

// Exactly two decimals (1250 gives 1250.00); never "-0.00".
QString twoDecimals(double value);

// Rounded to a whole number, no decimals (1234.4 gives 1234).
QString wholeNumber(double value);

// Whole-number text in Indian digit grouping, "#,##,###" (1234567 gives 12,34,567);
// any other text comes back as it is.
QString indianGrouping(const QString& amount);

// ISO-8601 date-time text as "dd-MM-yyyy HH:mm"; empty gives "-", unparseable text comes back unchanged.
QString dateTime(const QString& iso);
// An ISO-8601 date ("2025-03-01", local midnight) or date-time ("2025-03-01 10:30:00",
// "2025-03-01T10:30:00Z"); invalid when the text is anything else.
QDateTime isoDateTime(const QString& text);

} // namespace format
