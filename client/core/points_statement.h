#pragma once

#include "core/json.h"

#include <QString>

// The party's wallet read the way the points screens count it: each "company_amount" and
// "withdraw_amount" as a lenient decimal, anything unreadable counting 0.
struct WalletTotals {
    double receive = 0;
    double withdraw = 0;
    double available() const { return receive - withdraw; }

    static WalletTotals of(const Json& records);
};

namespace statement {

// The text a wallet amount shows as received: "0" when it is missing or null.
QString amountAsReceived(const Json& record, const char* key);

} // namespace statement
