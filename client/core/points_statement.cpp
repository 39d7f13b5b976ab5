#include "core/points_statement.h"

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

} // namespace statement
