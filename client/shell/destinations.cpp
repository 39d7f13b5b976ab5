/*
 * Holds the side menu's entries as one fixed table and looks entries up by their index. The table
 * keeps the English words, and translation happens when an entry's text is asked for, so the same
 * row serves as a stable name and as a source of shown text. The lookup walks that same table, so
 * what it can find is exactly what the menu lists.
 */
#include "shell/destinations.h"

#include <QCoreApplication>

// The English label is itself the lookup key in the "Destinations" context, so rewording a label
// also cuts it off from its existing translations. Where no translation is found, Qt returns the
// key, and the English words are shown.
QString Destination::text() const {
    return QCoreApplication::translate("Destinations", label.toUtf8().constData());
}

namespace destinations {

const QList<Destination>& all() {
    // Built on the first call and kept until the program ends. QT_TRANSLATE_NOOP yields the bare
    // literal and merely marks it for Qt's translation tools, which could not collect it from the
    // variable passed to translate. The rows stand in display order, not by index: sellByQr, 19,
    // comes third. The two icon names are the same except for partyProfile.
    static const QList<Destination> table = {
        {dashboard, QStringLiteral(QT_TRANSLATE_NOOP("Destinations", "Dashboard")),
         QStringLiteral("dashboard"), QStringLiteral("dashboard")},
        {sellManually, QStringLiteral(QT_TRANSLATE_NOOP("Destinations", "Sell Manualy")),
         QStringLiteral("group"), QStringLiteral("group")},
        {sellByQr, QStringLiteral(QT_TRANSLATE_NOOP("Destinations", "Sell By QR Code")),
         QStringLiteral("qr_code_scanner"), QStringLiteral("qr_code_scanner")},
        {salesHistory, QStringLiteral(QT_TRANSLATE_NOOP("Destinations", "Our Sales History")),
         QStringLiteral("shopping_cart"), QStringLiteral("shopping_cart")},
        {activeOffer, QStringLiteral(QT_TRANSLATE_NOOP("Destinations", "Active Offer")),
         QStringLiteral("local_offer"), QStringLiteral("local_offer")},
        {kivoraOffer, QStringLiteral(QT_TRANSLATE_NOOP("Destinations", "Kivora Offer")),
         QStringLiteral("campaign"), QStringLiteral("campaign")},
        {subParty, QStringLiteral(QT_TRANSLATE_NOOP("Destinations", "Sub Party")), QStringLiteral("hub"),
         QStringLiteral("hub")},
        {customerWallet, QStringLiteral(QT_TRANSLATE_NOOP("Destinations", "Customer Wallet")),
         QStringLiteral("people"), QStringLiteral("people")},
        {kivoraPoints, QStringLiteral(QT_TRANSLATE_NOOP("Destinations", "Kivora Points")),
         QStringLiteral("payments"), QStringLiteral("payments")},
        {balanceSheet, QStringLiteral(QT_TRANSLATE_NOOP("Destinations", "Balance Sheet")),
         QStringLiteral("account_balance"), QStringLiteral("account_balance")},
        {salesReport, QStringLiteral(QT_TRANSLATE_NOOP("Destinations", "Sales Report")),
         QStringLiteral("analytics"), QStringLiteral("analytics")},
        {celebrations, QStringLiteral(QT_TRANSLATE_NOOP("Destinations", "Celebrations")),
         QStringLiteral("celebration"), QStringLiteral("celebration")},
        {sendNotification, QStringLiteral(QT_TRANSLATE_NOOP("Destinations", "Send Notification")),
         QStringLiteral("notifications_active"), QStringLiteral("notifications_active")},
        {partyDetails, QStringLiteral(QT_TRANSLATE_NOOP("Destinations", "Party Details")),
         QStringLiteral("info"), QStringLiteral("info")},
        {partyProfile, QStringLiteral(QT_TRANSLATE_NOOP("Destinations", "Party Profile")),
         QStringLiteral("person"), QStringLiteral("person_outline")},
    };
    return table;
}

// Returns null for an index without a row, such as none or logout, so callers must check. A
// pointer that is returned points into the static table: it stays valid for the whole run and must
// not be deleted.
const Destination* find(DestinationId index) {
    for (const Destination& destination : all())
        if (destination.index == index)
            return &destination;
    return nullptr;
}

} // namespace destinations
