#pragma once

#include <QList>
#include <QString>

#include <functional>

class AppContext;
class QWidget;

// Every screen a party reaches from the dashboard or the side menu, declared once: the side menu
// lists them in this order and the dashboard shows all but the first as tiles.
struct Destination {
    int index; // side-menu index
    QString label;
    QString menuIcon;
    QString tileIcon;
    // Builds the screen; empty while the screen is not available yet ("Coming soon").
    std::function<QWidget*(AppContext&)> open;
};

namespace destinations {

inline constexpr int dashboard = 0;
inline constexpr int logout = 16;

const QList<Destination>& all();
const Destination* find(int index);

} // namespace destinations
