/*
 * Holds the table of the program's destinations and finds one by its number. Each row joins a
 * number, its texts and, where there is one, a factory that builds the screen from an AppContext.
 * Screens are not created with the table but each time a factory is called.
 */
#include "destinations.h"

#include "all_user/all_user.h"
#include "admin_amount.h"
#include "balance_sheet/balance_sheet.h"
#include "franchise_dashboard.h"
#include "our_users.h"
#include "report/report.h"
#include "our_purchases/our_purchases.h"
#include "sell_by_qr/sell_by_qr.h"

namespace {
// The lambda captures nothing and returns a new widget at each call, with no parent passed here,
// so the caller has to see to its ownership.
template <typename Screen> std::function<QWidget*(AppContext&)> screen() {
    return [](AppContext& context) -> QWidget* { return new Screen(context); };
}
} // namespace

namespace destinations {

const QList<Destination>& all() {
    // Built at the first call and kept until the program ends, which keeps the pointers from find
    // valid. The numbers are identifiers, not positions: 19 stands third, and 3 is not used. A row
    // ending in {} has no factory, so test for one before calling it, as an empty std::function
    // throws when called.
    static const QList<Destination> table = {
        {0, QStringLiteral("Dashboard"), QStringLiteral("dashboard"), QStringLiteral("dashboard"),
         screen<Franchisedashboard>()},
        {1, QStringLiteral("Sell Manualy"), QStringLiteral("group"), QStringLiteral("group"), screen<AllUser>()},
        {19, QStringLiteral("Sell By QR Code"), QStringLiteral("qr_code_scanner"), QStringLiteral("qr_code_scanner"),
         screen<SellByQR>()},
        {2, QStringLiteral("Our Sales History"), QStringLiteral("shopping_cart"), QStringLiteral("shopping_cart"),
         screen<OurPurchase>()},
        {6, QStringLiteral("Active Offer"), QStringLiteral("local_offer"), QStringLiteral("local_offer"), {}},
        {7, QStringLiteral("Kivora Offer"), QStringLiteral("campaign"), QStringLiteral("campaign"), {}},
        {8, QStringLiteral("Sub Party"), QStringLiteral("hub"), QStringLiteral("hub"), {}},
        {9, QStringLiteral("Customer Wallet"), QStringLiteral("people"), QStringLiteral("people"), screen<Our_Users>()},
        {11, QStringLiteral("Kivora Points"), QStringLiteral("payments"), QStringLiteral("payments"), screen<AdminAmount>()},
        {12, QStringLiteral("Balance Sheet"), QStringLiteral("account_balance"), QStringLiteral("account_balance"),
         screen<BalanceSheet>()},
        {13, QStringLiteral("Sales Report"), QStringLiteral("analytics"), QStringLiteral("analytics"), screen<Report>()},
        {17, QStringLiteral("Celebrations"), QStringLiteral("celebration"), QStringLiteral("celebration"), {}},
        {18, QStringLiteral("Send Notification"), QStringLiteral("notifications_active"),
         QStringLiteral("notifications_active"), {}},
        {14, QStringLiteral("Party Details"), QStringLiteral("info"), QStringLiteral("info"), {}},
        {15, QStringLiteral("Party Profile"), QStringLiteral("person"), QStringLiteral("person_outline"), {}},
    };
    return table;
}

// Searches by number from the top, so a repeated number would always give the earlier row; an
// unknown one, such as 3, gives nullptr, which callers must check.
const Destination* find(int index) {
    for (const Destination& destination : all())
        if (destination.index == index)
            return &destination;
    return nullptr;
}

} // namespace destinations
