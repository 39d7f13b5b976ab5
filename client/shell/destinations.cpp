#include "shell/destinations.h"

namespace destinations {

const QList<Destination>& all() {
    static const QList<Destination> table = {
        {dashboard, QStringLiteral("Dashboard"), QStringLiteral("dashboard"), QStringLiteral("dashboard")},
        {sellManually, QStringLiteral("Sell Manualy"), QStringLiteral("group"), QStringLiteral("group")},
        {sellByQr, QStringLiteral("Sell By QR Code"), QStringLiteral("qr_code_scanner"),
         QStringLiteral("qr_code_scanner")},
        {salesHistory, QStringLiteral("Our Sales History"), QStringLiteral("shopping_cart"),
         QStringLiteral("shopping_cart")},
        {activeOffer, QStringLiteral("Active Offer"), QStringLiteral("local_offer"),
         QStringLiteral("local_offer")},
        {kivoraOffer, QStringLiteral("Kivora Offer"), QStringLiteral("campaign"), QStringLiteral("campaign")},
        {subParty, QStringLiteral("Sub Party"), QStringLiteral("hub"), QStringLiteral("hub")},
        {customerWallet, QStringLiteral("Customer Wallet"), QStringLiteral("people"),
         QStringLiteral("people")},
        {kivoraPoints, QStringLiteral("Kivora Points"), QStringLiteral("payments"),
         QStringLiteral("payments")},
        {balanceSheet, QStringLiteral("Balance Sheet"), QStringLiteral("account_balance"),
         QStringLiteral("account_balance")},
        {salesReport, QStringLiteral("Sales Report"), QStringLiteral("analytics"),
         QStringLiteral("analytics")},
        {celebrations, QStringLiteral("Celebrations"), QStringLiteral("celebration"),
         QStringLiteral("celebration")},
        {sendNotification, QStringLiteral("Send Notification"), QStringLiteral("notifications_active"),
         QStringLiteral("notifications_active")},
        {partyDetails, QStringLiteral("Party Details"), QStringLiteral("info"), QStringLiteral("info")},
        {partyProfile, QStringLiteral("Party Profile"), QStringLiteral("person"),
         QStringLiteral("person_outline")},
    };
    return table;
}

const Destination* find(int index) {
    for (const Destination& destination : all())
        if (destination.index == index)
            return &destination;
    return nullptr;
}

} // namespace destinations
