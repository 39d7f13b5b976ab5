/*
 * Cuts the connection from the horizontal header to the view's own repaint of resized columns.
 */
#include "platform/qt_workarounds/table_column_repaint.h"

#include <QHeaderView>
#include <QTableView>

bool qtworkarounds::paintResizedColumnsOnce(QTableView* view) {
    if constexpr (!tableRepaintsResizedColumns)
        return true;
    // Matched by signature text at run time. A second call on the same view finds nothing left to
    // undo and returns false.
    const bool undone = QObject::disconnect(view->horizontalHeader(), SIGNAL(sectionResized(int, int, int)),
                                            view, SLOT(columnResized(int, int, int)));
    if (!undone)
        qWarning("Qt workaround: QTableView's columnResized connection was not found; resized columns "
                 "are painted twice");
    return undone;
}
