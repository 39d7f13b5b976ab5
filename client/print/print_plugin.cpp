/*
 * Passes statement rendering on to the libharu writer, and opens finished PDF bytes in a preview
 * only where PARTY_PDF_PREVIEW is defined.
 */
#include "print/print_plugin.h"

#include "print/statement_pdf.h"
#ifdef PARTY_PDF_PREVIEW
#include "print/pdf_print_dialog.h"
#endif

QByteArray PrintPlugin::kivoraHistoryPdf(const Json& records, QString* error) {
    return statement::kivoraHistoryPdf(records, error);
}

QDialog* PrintPlugin::printDialog(const QString& jobName, QByteArray pdf, QWidget* parent) {
#ifdef PARTY_PDF_PREVIEW
    // The parent deletes the dialog; with a null parent that falls to the caller.
    return new PdfPrintDialog(jobName, std::move(pdf), parent);
#else
    // Built without the preview, every call returns null, so callers must check.
    Q_UNUSED(jobName)
    Q_UNUSED(pdf)
    Q_UNUSED(parent)
    return nullptr;
#endif
}
