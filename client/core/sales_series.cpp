/*
 * Adds sale records into a fixed run of day or month buckets, and words the labels and the note
 * shown with them. sum() lays out the empty buckets first, then walks the records once, turning a
 * sale's local date into a bucket index by arithmetic rather than by search. Sales it leaves out
 * as later or unreadable are counted in the same Series, which leftOutNote() turns into text.
 */
#include "core/sales_series.h"

#include "core/format.h"
#include "core/sales.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

namespace salesseries {

namespace {

// Fixed, so month names in the labels stay English whatever the system locale or the program's
// language.
const QLocale english(QLocale::English, QLocale::UnitedStates);

QDate bucketStart(QDate day, Period period) {
    return period == Period::Day ? day : QDate(day.year(), day.month(), 1);
}

} // namespace

Series sum(const Json& sales, Period period, const QDateTime& now) {
    Series series;
    const QDate today = now.date();
    const int count = period == Period::Day ? 30 : 12;
    // On 15 Dec 2026 the days run from 16 Nov (29 days back) and the months from 1 Jan 2026.
    // Stepping back from the first of the month keeps month lengths out of it.
    const QDate first =
        period == Period::Day ? today.addDays(1 - count) : bucketStart(today, period).addMonths(1 - count);
    for (int i = 0; i < count; ++i)
        series.buckets << Bucket{period == Period::Day ? first.addDays(i) : first.addMonths(i)};
    if (!sales.is_array())
        return series;
    for (const Json& sale : sales) {
        const QDateTime when = format::isoDateTime(json::text(json::at(sale, "created_at")));
        if (!when.isValid())
            continue;
        // A time with an offset ("Z", "+05:30") is moved to this computer's zone; one without is
        // taken as local already.
        const QDateTime local = when.timeSpec() == Qt::LocalTime ? when : when.toLocalTime();
        const QDate start = bucketStart(local.date(), period);
        // Bucket starts are compared, not dates: on 15 Dec a sale dated 20 Dec is too late by day,
        // but by month it still falls in December's bucket. Being tested before the amount, a late
        // sale with a bad amount is counted once, as late.
        if (start > series.buckets.last().start) {
            ++series.afterToday;
            continue;
        }
        if (local.date() < first)
            continue;
        // By month, with a window starting April 2025, January 2026 gives 12 + 1 - 4 = 9, the
        // tenth bucket.
        const qsizetype index =
            period == Period::Day
                ? qsizetype(first.daysTo(start))
                : qsizetype((start.year() - first.year()) * 12 + start.month() - first.month());
        if (index < 0 || index >= series.buckets.size())
            continue;
        const Json& amount = json::at(sale, "amount");
        // Numbers and numeric strings take the same path; null, a boolean or an object goes
        // straight to unreadable.
        const std::optional<double> value =
            amount.is_number() || amount.is_string() ? sales::parseAmount(json::text(amount)) : std::nullopt;
        if (!value) {
            ++series.unreadable;
            continue;
        }
        Bucket& bucket = series.buckets[index];
        bucket.sum += *value;
        ++bucket.sales;
    }
    return series;
}

QString shortLabel(const Bucket& bucket, Period period) {
    return english.toString(bucket.start,
                            period == Period::Day ? QStringLiteral("d MMM") : QStringLiteral("MMM yyyy"));
}

QString longLabel(const Bucket& bucket, Period period) {
    return english.toString(bucket.start, period == Period::Day ? QStringLiteral("d MMM yyyy")
                                                                : QStringLiteral("MMMM yyyy"));
}

QString leftOutNote(const Series& series) {
    // English writes one sale apart; %n gives every language its own plural forms of each.
    const int unreadable = series.unreadable;
    const int later = series.afterToday;
    QStringList lines;
    if (unreadable == 1)
        lines << QCoreApplication::translate("salesseries", "%n sale without a readable amount left out",
                                             nullptr, 1);
    else if (unreadable > 1)
        lines << QCoreApplication::translate("salesseries", "%n sales without a readable amount left out",
                                             nullptr, unreadable);
    if (later == 1)
        lines << QCoreApplication::translate("salesseries", "%n sale dated after today left out", nullptr, 1);
    else if (later > 1)
        lines << QCoreApplication::translate("salesseries", "%n sales dated after today left out", nullptr,
                                             later);
    return lines.join(QLatin1Char('\n'));
}

} // namespace salesseries
