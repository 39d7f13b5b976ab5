/*
 * Exports a table as a CSV file or prints it as a PDF, without blocking the window on long lists.
 * Both jobs are coroutines that hand their work to one shared step runner as a set of callbacks,
 * and both act on the outcome it returns. The writer or printer lives in the calling coroutine,
 * and the callbacks refer to it there, so that coroutine must stay suspended until the runner has
 * ended. The messenger then reports the result, except that a print preview that opens speaks for
 * itself.
 */
#include "shell/list_export.h"

#include "app_context.h"
#include "core/log.h"
#include "core/session_store.h"
#include "platform/pickers.h"
#include "platform/print_service.h"
#include "platform/table_print.h"
#include "shell/messenger.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QProgressDialog>

#include <QCoroTimer>

#include <chrono>
#include <functional>

namespace listexport {

namespace {
// Rows handled between two turns of the event loop: a few milliseconds of work, so typing,
// painting and the Cancel button are never held up noticeably.
constexpr qsizetype rowsPerStep = 4000;

// Failed comes from a step that returned false, Cancelled from the progress dialog.
enum class Outcome { Done, Failed, Cancelled };

// A long job on a list, run a step at a time between turns of the event loop. A progress dialog
// with Cancel appears by itself only if the job is still running after half a second.
struct Steps {
    QString title;
    QString label;
    // Rows in the whole job: it sets the progress range and decides whether a progress dialog is
    // made at all.
    qsizetype total = 0;
    std::function<bool()> step; // false on failure
    // Asked before the first step too, so a job with nothing to do ends as Done without running
    // one.
    std::function<bool()> finished;
    std::function<qsizetype()> done;
};

// The steps are taken by value so that the coroutine owns the callbacks across its suspensions.
// The context is a reference and must outlive the task.
QCoro::Task<Outcome> runSteps(AppContext& context, Steps steps) {
    // The dialog is a child of the main window and can be deleted with it while this coroutine is
    // suspended. The QPointer then turns null, which is why it is tested again before each use.
    QPointer<QProgressDialog> progress;
    // A job of up to 4000 rows fits in one step and never returns to the event loop midway, so a
    // dialog could neither appear nor be cancelled.
    if (steps.total > rowsPerStep) {
        // QProgressDialog counts in int while row counts are qsizetype, so the range is capped
        // here and the value is capped the same way below.
        progress = new QProgressDialog(steps.label, QCoreApplication::translate("ListExport", "Cancel"), 0,
                                       int(std::min<qsizetype>(steps.total, INT_MAX)), &context.window());
        progress->setWindowTitle(steps.title);
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(500);
        // Otherwise the dialog would reset and hide itself on reaching its maximum. Its end is
        // decided here, after the loop.
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        progress->setValue(0);
    }
    Outcome outcome = Outcome::Done;
    while (!steps.finished()) {
        if (!steps.step()) {
            outcome = Outcome::Failed;
            break;
        }
        // Tested again straight after the step, so a finished job neither waits for another turn
        // nor can still be cancelled. With 9000 rows in steps of 4000, the loop runs three steps
        // and pauses twice.
        if (steps.finished())
            break;
        if (progress)
            progress->setValue(int(std::min<qsizetype>(steps.done(), INT_MAX)));
        // A sleep of zero length still goes back to the event loop, which lets painting, typing
        // and a click on Cancel through. The cancel flag is therefore read right after it.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (progress && progress->wasCanceled()) {
            outcome = Outcome::Cancelled;
            break;
        }
    }
    if (progress)
        progress->deleteLater();
    co_return outcome;
}
} // namespace

// The stem and the table are taken by value because the file picker suspends the coroutine, and a
// reference to the caller's data might not last that long.
QCoro::Task<QString> exportCsv(AppContext& context, QString stem, csv::Table table) {
    const QString name = csv::fileName(stem, context.clock().now().date());
    const QString path = co_await context.pickers().pickSaveFile(
        name, QCoreApplication::translate("ListExport", "CSV files (*.csv);;All files (*)"));
    // An empty path means no file was chosen, so the export ends without a message.
    if (path.isEmpty())
        co_return QString();
    const QString shownName = QFileInfo(path).fileName();

    // The table moves into the writer here, so later code must ask the writer for the row count.
    csv::Writer writer(std::move(table), path);
    bool ok = writer.open();
    // Stands if the file cannot be opened: the steps are skipped and control falls through to the
    // failure message.
    Outcome outcome = Outcome::Failed;
    if (ok) {
        const QString label = QCoreApplication::translate("ListExport", "Exporting %1").arg(shownName);
        // Built before the co_await: GCC 12 frees the temporaries of a braced list inside one too early.
        Steps steps{actionText(),
                    label,
                    writer.rowCount(),
                    [&] { return writer.writeRows(rowsPerStep); },
                    [&] { return writer.finished(); },
                    [&] { return writer.written(); }};
        outcome = co_await runSteps(context, std::move(steps));
        ok = outcome != Outcome::Failed;
    }
    // Handled before the commit, so a cancelled export is never committed. It also returns before
    // the failure branch, because a cancel leaves ok true.
    if (outcome == Outcome::Cancelled) {
        writer.cancel();
        context.messenger().showSnack(
            QCoreApplication::translate("ListExport", "Export cancelled: nothing was saved"));
        co_return QString();
    }
    // Commit runs just when opening and writing both worked, and its own result can still turn the
    // export into a failure.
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
    // One row has its own sentence, while zero takes the plural. Both values go into a single arg
    // call, so a file name that itself contains "%1" is not filled in by mistake.
    context.messenger().showSnack((rows == 1
                                       ? QCoreApplication::translate("ListExport", "Saved %1 row to %2")
                                       : QCoreApplication::translate("ListExport", "Saved %1 rows to %2"))
                                      .arg(QString::number(rows), shownName),
                                  Messenger::Look::Success);
    co_return path;
}

// The title and the table are taken by value for the same reason as in the export: the coroutine
// outlives the call that started it.
QCoro::Task<> printTable(AppContext& context, QString title, csv::Table table) {
    // Shared by two failures that look alike to the user: the PDF cannot be begun, or the print
    // service answers NoModule.
    const auto notPrepared = [&] {
        context.messenger().showSnack(
            QCoreApplication::translate("ListExport", "Could not prepare the print"),
            Messenger::Look::Failure);
    };
    const QString partyName = context.session().readOr(QStringLiteral("name"), QString());
    tableprint::Printer printer({title, partyName, context.clock().now()}, std::move(table));
    if (!printer.beginPdf(tableprint::localPaper(QLocale::system()))) {
        notPrepared();
        co_return;
    }
    Steps steps{printText(),
                QCoreApplication::translate("ListExport", "Preparing %1 for print").arg(title),
                printer.total(),
                [&] {
                    // A layout step reports no failure, so the runner can end here just as Done or
                    // Cancelled.
                    printer.step(rowsPerStep);
                    return true;
                },
                [&] { return printer.finished(); },
                [&] { return printer.done(); }};
    const Outcome outcome = co_await runSteps(context, std::move(steps));
    // Ends the document before the outcome is looked at, so a cancelled print is closed too, and
    // before the PDF is fetched for the print service.
    printer.end();
    if (outcome == Outcome::Cancelled) {
        context.messenger().showSnack(QCoreApplication::translate("ListExport", "Print cancelled"));
        co_return;
    }
    switch (co_await context.printService().printPdf(title, printer.pdf())) {
    case PrintService::Outcome::Shown:
        break;
    case PrintService::Outcome::NoModule:
        notPrepared();
        break;
    case PrintService::Outcome::NoViewer:
        context.messenger().showSnack(PrintService::noViewerText());
        break;
    }
}

} // namespace listexport
