#include "platform/print_service.h"

#include "core/log.h"
#include "platform/dialog_gone.h"
#include "platform/print_module.h"

#include <QDialog>

#include <memory>
#include <utility>

PrintService::PrintService(QWidget& window, QObject* parent)
    : QObject(parent)
    , m_window(window) {}

QCoro::Task<bool> PrintService::printPdf(QString jobName, QByteArray pdf) {
    if (m_keep) {
        m_kept.append({jobName, pdf});
        Q_EMIT documentKept();
        co_return true;
    }
    QString problem;
    PrintModule* module = printmodule::load(&problem);
    if (!module) {
        logLine(QStringLiteral("❌ No print preview: ") + problem);
        co_return false;
    }
    QDialog* dialog = module->printDialog(jobName, std::move(pdf), &m_window);
    // However the dialog ends it goes, and the print is over once it has gone.
    connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    DialogGone gone(dialog);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    Q_EMIT presented(dialog);
    co_await gone;
    co_return true;
}
