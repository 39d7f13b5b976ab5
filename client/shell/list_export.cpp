#include "shell/list_export.h"

#include "app_context.h"
#include "core/log.h"
#include "platform/pickers.h"
#include "shell/messenger.h"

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
    const QString path =
        co_await context.pickers().pickSaveFile(name, QStringLiteral("CSV files (*.csv);;All files (*)"));
    if (path.isEmpty())
        co_return QString();
    const QString shownName = QFileInfo(path).fileName();

    csv::Writer writer(std::move(table), path);
    QPointer<QProgressDialog> progress;
    bool ok = writer.open();
    if (ok && writer.rowCount() > rowsPerStep) {
        // Appears by itself only if the export is still running after half a second.
        progress =
            new QProgressDialog(QStringLiteral("Exporting ") + shownName, QStringLiteral("Cancel"), 0,
                                int(std::min<qsizetype>(writer.rowCount(), INT_MAX)), &context.window());
        progress->setWindowTitle(listexport::actionText);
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
        context.messenger().showSnack(QStringLiteral("Export cancelled: nothing was saved"));
        co_return QString();
    }
    if (ok)
        ok = writer.commit();
    if (!ok) {
        logLine(QStringLiteral("❌ Export failed: ") + writer.errorString());
        context.messenger().showSnack(QStringLiteral("Could not save ") + shownName + QStringLiteral(": ") +
                                          writer.errorString(),
                                      Messenger::Look::Failure);
        co_return QString();
    }
    const qsizetype rows = writer.rowCount();
    context.messenger().showSnack(QStringLiteral("Saved ") + QString::number(rows) +
                                      (rows == 1 ? QStringLiteral(" row to ") : QStringLiteral(" rows to ")) +
                                      shownName,
                                  Messenger::Look::Success);
    co_return path;
}

} // namespace listexport
