/*
 * Takes a finished PDF to wherever it can be shown and reports how that went. Documents are kept
 * in a list if that is switched on; otherwise the print module's preview is opened and awaited,
 * and a module without a preview passes the document on to the system's viewer.
 */
#include "platform/print_service.h"

#include "core/log.h"
#include "platform/dialog_gone.h"
#include "platform/pdf_viewer.h"
#include "platform/print_module.h"

#include <QDialog>

#include <memory>
#include <utility>

PrintService::PrintService(QWidget& window, QObject* parent)
    : QObject(parent)
    , m_window(window) {}

// Defined here because the header only declares PdfViewer, and the unique_ptr needs the whole type
// to delete it.
PrintService::~PrintService() = default;

QString PrintService::noViewerText() {
    return tr("No program on this computer opens PDF files: install a PDF viewer to print.");
}

QCoro::Task<PrintService::Outcome> PrintService::printPdf(QString jobName, QByteArray pdf) {
    // Comes before the module is loaded, so keeping documents needs neither module nor viewer.
    if (m_keep) {
        m_kept.append({jobName, pdf});
        Q_EMIT documentKept();
        co_return Outcome::Shown;
    }
    QString problem;
    PrintModule* module = printmodule::load(&problem);
    if (!module) {
        // The reason goes to the log only; the caller learns no more than NoModule.
        logLine(QStringLiteral("❌ No print preview: ") + problem);
        co_return Outcome::NoModule;
    }
    QDialog* dialog = module->printDialog(jobName, pdf, &m_window);
    if (!dialog) {
        if (!m_viewer)
            m_viewer = std::make_unique<PdfViewer>();
        co_return m_viewer->open(jobName, pdf) ? Outcome::Shown : Outcome::NoViewer;
    }
    // However the dialog ends it goes, and the print is over once it has gone.
    connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    DialogGone gone(dialog);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    Q_EMIT presented(dialog);
    co_await gone;
    co_return Outcome::Shown;
}
