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

// The print action's words.
inline QString printText() {
    return QCoreApplication::translate("ListExport", "Print");
}

// Prints a page's shown rows, the table its export writes, as a paged table under `title` (with the
// party's name and the time), on the paper of the system's locale, through the print service's
// preview. Laid out in steps like an export, with the same progress dialog and Cancel.
QCoro::Task<> printTable(AppContext& context, QString title, csv::Table table);

} // namespace listexport
