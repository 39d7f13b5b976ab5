#include "core/points_statement.h"

#include <QList>

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// json::number, with JSON numbers read directly: their text would parse back to the same value.
double amount(const Json& value) {
    if (!value.is_number())
        return json::number(value);
    const double number = value.get<double>();
    return std::isfinite(number) ? number : 0.0;
}
} // namespace

WalletTotals WalletTotals::of(const Json& records) {
    WalletTotals totals;
    if (!records.is_array())
        return totals;
    for (const Json& record : records) {
        totals.receive += amount(json::at(record, "company_amount"));
        totals.withdraw += amount(json::at(record, "withdraw_amount"));
    }
    return totals;
}

namespace statement {

QString amountAsReceived(const Json& record, const char* key) {
    const Json& value = json::at(record, key);
    return value.is_null() ? QStringLiteral("0") : json::text(value);
}

QByteArray toWinAnsi(const QString& text) {
    // The code points CP1252 places in 0x80-0x9F; the rest of 0xA0-0xFF is Latin-1 as it is.
    static constexpr std::array<char32_t, 32> high = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QByteArray out;
    out.reserve(text.size());
    for (const char32_t code : text.toUcs4()) {
        if ((code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code <= 0xFF)) {
            out += char(code);
            continue;
        }
        const auto found = std::find(high.begin(), high.end(), code);
        out += code != 0 && found != high.end() ? char(0x80 + (found - high.begin())) : '?';
    }
    return out;
}

} // namespace statement
