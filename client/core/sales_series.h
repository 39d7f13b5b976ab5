#pragma once

#include "core/json.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// The party's sales summed over time, for the sales report's chart and its table: by the local
// date of each sale's "created_at", over a fixed window that ends today, every day or month of it
// present (a period without sales is a zero, not a gap).
namespace salesseries {

enum class Period {
    Day,   // the last 30 days, today included
    Month, // the last 12 months, this month included
};

struct Bucket {
    QDate start; // the day, or the first day of the month
    double sum = 0;
    int sales = 0;
};

struct Series {
    QList<Bucket> buckets;
    // Sales inside the window whose amount is not a number: left out of the sums, and said so.
    int unreadable = 0;
};

// Sales dated after `now` or before the window are not counted; neither is a sale without a
// readable date, which has nowhere to stand.
Series sum(const Json& sales, Period period, const QDateTime& now);

// "15 Dec" / "Dec 2026" under a bar; the longer form for tooltips, tables and screen readers:
// "15 Dec 2026" / "December 2026".
QString shortLabel(const Bucket& bucket, Period period);
QString longLabel(const Bucket& bucket, Period period);

// The note under the chart, empty when every amount could be read.
QString unreadableNote(int unreadable);

} // namespace salesseries
