#pragma once

#include <QtGlobal>

class QCalendarWidget;
class QString;

// Qt behaviour, seen with Qt 6.4.2 and assumed for every Qt 6 before it: QCalendarWidget's
// navigation arrows (private object names "qt_calendar_prevmonth", "qt_calendar_nextmonth") have no
// accessible names, and its month button ("qt_calendar_monthbutton"), an instant pop-up, offers
// assistive technology no press action, only "ShowMenu", which voice control and most readers never
// offer the user. Newer Qt versions are checked before this is widened to them
// (qt_workarounds_tests).
namespace qtworkarounds {

inline constexpr bool calendarNavigationUnreachable = QT_VERSION < QT_VERSION_CHECK(6, 5, 0);

// Names the arrows (accessible name and tool tip) and gives the month button a press that opens
// its list. False, with a warning, when one of Qt's buttons was not found.
bool makeCalendarNavigationReachable(QCalendarWidget* calendar, const QString& previous, const QString& next);

} // namespace qtworkarounds
