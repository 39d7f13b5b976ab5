#pragma once

#include "core/csv.h"

#include <QCoreApplication>
#include <QString>

#include <QCoroTask>

class AppContext;

namespace listexport {

// The action's words, the same in the wide header, the title bar's menu and on the bus.
inline QString actionText() {
    return QCoreApplication::translate("ListExport", "Export CSV");
}

// Saves a page's shown rows as a CSV file: asks where (proposing "<stem>-<today>.csv" in the folder
// last used), writes in steps so the window keeps answering, shows a progress dialog with Cancel
// when the export runs longer than half a second, and tells the user how it ended. A failure or a
// cancel leaves no partial file. Resolves with the path written, or empty text.
QCoro::Task<QString> exportCsv(AppContext& context, QString stem, csv::Table table);

} // namespace listexport
