#pragma once

#include <QtGlobal>

class QTableView;

// Qt behaviour, seen with Qt 6.4.2 (the version we build with) and assumed for every Qt 6 before it:
// QTableView connects its header's sectionResized to its protected slot columnResized, which
// repaints the resized columns a turn of the event loop later. A table whose columns all stretch
// resizes them only with its viewport, which repaints whole anyway, so every row is painted twice
// (as when a search brings the scroll bar back). The slot is reached by its name, the only way to a
// protected slot; a Qt that connects it otherwise or renames it makes the disconnect fail, which is
// reported. Newer Qt versions are checked before this is widened to them (qt_workarounds_tests).
namespace qtworkarounds {

inline constexpr bool tableRepaintsResizedColumns = QT_VERSION < QT_VERSION_CHECK(6, 5, 0);

// Leaves the painting of resized columns to the viewport's own repaint. False, with a warning, when
// Qt's connection was not there to undo.
bool paintResizedColumnsOnce(QTableView* view);

} // namespace qtworkarounds
