/*
 * Makes the calendar's arrows and month button usable by assistive technology, finding them by
 * their object names among its children. On Qt versions outside the workaround it leaves the
 * calendar alone and reports success.
 */
#include "platform/qt_workarounds/calendar_navigation.h"

#include <QCalendarWidget>
#include <QMenu>
#include <QToolButton>

#include <utility>

bool qtworkarounds::makeCalendarNavigationReachable(QCalendarWidget* calendar, const QString& previous,
                                                    const QString& next) {
    if constexpr (!calendarNavigationUnreachable)
        return true;
    bool found = true;
    const std::pair<const char*, const QString&> arrows[] = {{"qt_calendar_prevmonth", previous},
                                                             {"qt_calendar_nextmonth", next}};
    for (const auto& [objectName, name] : arrows) {
        auto* arrow = calendar->findChild<QToolButton*>(QLatin1String(objectName));
        // A missing button only clears the flag; the others are still set up.
        found = found && arrow;
        if (arrow) {
            arrow->setAccessibleName(name);
            arrow->setToolTip(name);
        }
    }
    auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    found = found && month && month->menu();
    if (month && month->menu()) {
        // An instant pop-up opens on the press and gives no click to connect to, so the mode
        // changes first. Each call adds a connection: call once per calendar.
        month->setPopupMode(QToolButton::DelayedPopup);
        QObject::connect(month, &QToolButton::clicked, month, &QToolButton::showMenu);
    }
    if (!found)
        qWarning("Qt workaround: a navigation button of QCalendarWidget was not found; it stays out "
                 "of reach of assistive technology");
    return found;
}
