// Decoded answers fed to what the points and sales screens compute from them: the wallet totals,
// the amounts and dates as shown, and the "Kivora History" statement PDF.
#include "core/format.h"
#include "core/json.h"
#include "core/points_statement.h"
#include "print/statement_pdf.h"
#include "walk.h"

#include <cstdint>
#include <cstdlib>

namespace {

void showRecord(const Json& record) {
    for (const char* key : {"company_amount", "withdraw_amount"})
        (void)statement::amountAsReceived(record, key);
    for (const char* key : {"amount", "paid_amount", "points", "purchase_amount", "total_sales"}) {
        const Json& value = json::at(record, key);
        const double number = json::number(value);
        (void)format::shortestDecimal(number, true);
        (void)format::twoDecimals(number);
        (void)format::wholeNumber(number);
        (void)format::indianGrouping(json::text(value));
    }
    for (const char* key : {"created_at", "start_date", "dob"}) {
        const QString text = json::text(json::at(record, key));
        (void)format::dateTime(text);
        (void)format::isoDateTime(text);
    }
    (void)statement::toWinAnsi(json::text(json::at(record, "note")));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto answer = json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!answer)
        return 0;
    walkAnswer(*answer);
    const Json& listed = answer->is_array() ? *answer : json::at(*answer, "data");
    const WalletTotals totals = WalletTotals::of(listed);
    (void)format::twoDecimals(totals.available());
    if (listed.is_array()) {
        for (const Json& record : listed)
            showRecord(record);
        // Writing a PDF is slow next to the rest: only short lists, which cover every row's path.
        if (listed.size() <= 64) {
            QString error;
            (void)statement::kivoraHistoryPdf(listed, &error);
        }
    } else {
        showRecord(*answer);
    }
    return 0;
}
