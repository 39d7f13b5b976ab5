#pragma once

#include <QList>
#include <QString>

// The side menu's entries, declared once as data: the side menu lists them in this order and the
// dashboard shows all but the first as tiles. Which screen each index opens is the screen factory's
// business (`Screens::destination`), so this table knows no screen.
namespace destinations {

// Side-menu indices. A wide-layout screen names its own entry with one of these.
inline constexpr int none = -1; // a screen outside the menu (login, password recovery)
inline constexpr int dashboard = 0;
inline constexpr int sellManually = 1;
inline constexpr int salesHistory = 2;
inline constexpr int activeOffer = 6;
inline constexpr int kivoraOffer = 7;
inline constexpr int subParty = 8;
inline constexpr int customerWallet = 9;
inline constexpr int kivoraPoints = 11;
inline constexpr int balanceSheet = 12;
inline constexpr int salesReport = 13;
inline constexpr int partyDetails = 14;
inline constexpr int partyProfile = 15;
inline constexpr int logout = 16;
inline constexpr int celebrations = 17;
inline constexpr int sendNotification = 18;
inline constexpr int sellByQr = 19;

} // namespace destinations

struct Destination {
    int index;
    QString label; // the English words, the entry's name in code and tests; text() is what is shown
    QString menuIcon;
    QString tileIcon;

    QString text() const;
};

namespace destinations {

const QList<Destination>& all();
const Destination* find(int index);

} // namespace destinations
