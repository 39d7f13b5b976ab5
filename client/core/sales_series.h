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
    // Sales dated after the window's last day or month (a server's clock ahead of this computer's):
    // left out, and said so.
    int afterToday = 0;
};

// A sale counts in the bucket of its local date, whatever its time of day: a sale at 23:00 today is
// today's while the clock reads 20:15. Sales before the window are not counted; neither is a sale
// without a readable date, which has nowhere to stand.
Series sum(const Json& sales, Period period, const QDateTime& now);

// "15 Dec" / "Dec 2026" under a bar; the longer form for tooltips, tables and screen readers:
// "15 Dec 2026" / "December 2026".
QString shortLabel(const Bucket& bucket, Period period);
QString longLabel(const Bucket& bucket, Period period);

// The note under the chart, one line for each kind of sale left out; empty when none was.
QString leftOutNote(const Series& series);

} // namespace salesseries
