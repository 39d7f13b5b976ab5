/*
 * Forwards statement requests to the PDF generator and wraps finished bytes in a new preview
 * dialog under the given parent.
 */
#include "print/print_plugin.h"

#include "print/pdf_print_dialog.h"
#include "print/statement_pdf.h"

QByteArray PrintPlugin::kivoraHistoryPdf(const Json& records, QString* error) {
    return statement::kivoraHistoryPdf(records, error);
}

QDialog* PrintPlugin::printDialog(const QString& jobName, QByteArray pdf, QWidget* parent) {
    return new PdfPrintDialog(jobName, std::move(pdf), parent);
}
