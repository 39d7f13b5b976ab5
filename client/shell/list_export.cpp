#include "shell/list_export.h"

#include "app_context.h"
#include "core/log.h"
#include "platform/pickers.h"
#include "shell/messenger.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>

#include <QCoroTimer>

#include <chrono>

namespace listexport {

namespace {
// Rows written between two turns of the event loop: a few milliseconds of work, so typing,
// painting and the Cancel button are never held up noticeably.
constexpr qsizetype rowsPerStep = 4000;
} // namespace

QCoro::Task<QString> exportCsv(AppContext& context, QString stem, csv::Table table) {
    const QString name = csv::fileName(stem, context.clock().now().date());
    const QString path = co_await context.pickers().pickSaveFile(
        name, QCoreApplication::translate("ListExport", "CSV files (*.csv);;All files (*)"));
    if (path.isEmpty())
        co_return QString();
    const QString shownName = QFileInfo(path).fileName();

    csv::Writer writer(std::move(table), path);
    QPointer<QProgressDialog> progress;
    bool ok = writer.open();
    if (ok && writer.rowCount() > rowsPerStep) {
        // Appears by itself only if the export is still running after half a second.
        progress =
            new QProgressDialog(QCoreApplication::translate("ListExport", "Exporting %1").arg(shownName),
                                QCoreApplication::translate("ListExport", "Cancel"), 0,
                                int(std::min<qsizetype>(writer.rowCount(), INT_MAX)), &context.window());
        progress->setWindowTitle(listexport::actionText());
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(500);
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        progress->setValue(0);
    }
    bool cancelled = false;
    while (ok && !writer.finished()) {
        ok = writer.writeRows(rowsPerStep);
        if (!ok || writer.finished())
            break;
        if (progress)
            progress->setValue(int(std::min<qsizetype>(writer.written(), INT_MAX)));
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (progress && progress->wasCanceled()) {
            cancelled = true;
            break;
        }
    }
    if (progress)
        progress->deleteLater();
    if (cancelled) {
        writer.cancel();
        context.messenger().showSnack(
            QCoreApplication::translate("ListExport", "Export cancelled: nothing was saved"));
        co_return QString();
    }
    if (ok)
        ok = writer.commit();
    if (!ok) {
        logLine(QStringLiteral("❌ Export failed: ") + writer.errorString());
        context.messenger().showSnack(QCoreApplication::translate("ListExport", "Could not save %1: %2")
                                          .arg(shownName, writer.errorString()),
                                      Messenger::Look::Failure);
        co_return QString();
    }
    const qsizetype rows = writer.rowCount();
    context.messenger().showSnack((rows == 1
                                       ? QCoreApplication::translate("ListExport", "Saved %1 row to %2")
                                       : QCoreApplication::translate("ListExport", "Saved %1 rows to %2"))
                                      .arg(QString::number(rows), shownName),
                                  Messenger::Look::Success);
    co_return path;
}

} // namespace listexport
