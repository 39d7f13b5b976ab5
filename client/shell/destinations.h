#pragma once

#include <QList>
#include <QString>

// Side-menu indices, as the menu has always numbered its entries (with gaps). A wide-layout screen
// names its own entry with one of these.
enum class DestinationId {
    none = -1, // a screen outside the menu (login, password recovery)
    dashboard = 0,
    sellManually = 1,
    salesHistory = 2,
    activeOffer = 6,
    kivoraOffer = 7,
    subParty = 8,
    customerWallet = 9,
    kivoraPoints = 11,
    balanceSheet = 12,
    salesReport = 13,
    partyDetails = 14,
    partyProfile = 15,
    logout = 16,
    celebrations = 17,
    sendNotification = 18,
    sellByQr = 19,
};

// The side menu's entries, declared once as data: the side menu lists them in this order and the
// dashboard shows all but the first as tiles. Which screen each index opens is the screen factory's
// business (`Screens::destination`), so this table knows no screen.
namespace destinations {
using enum DestinationId;
} // namespace destinations

struct Destination {
    DestinationId index;
    QString label; // the English words, the entry's name in code and tests; text() is what is shown
    QString menuIcon;
    QString tileIcon;

    QString text() const;
};

namespace destinations {

const QList<Destination>& all();
const Destination* find(DestinationId index);

} // namespace destinations
