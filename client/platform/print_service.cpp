#include "platform/print_service.h"

#include "core/log.h"
#include "theme/icons.h"

#include <QAction>
#include <QBuffer>
#include <QFileDialog>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QToolBar>

#include <QCoroSignal>

#include <algorithm>
#include <memory>

namespace {

// What one open dialog needs alive: the bytes, the device reading them, the parsed document
// (declared in that order, so the document goes before the buffer it reads) and the printer.
struct PrintJob {
    explicit PrintJob(QByteArray bytes)
        : pdf(std::move(bytes))
        , buffer(&pdf) {
        buffer.open(QIODevice::ReadOnly);
        document.load(&buffer);
    }
    QByteArray pdf;
    QBuffer buffer;
    QPdfDocument document;
    QPrinter printer{QPrinter::HighResolution};
};

// Draws each page of the PDF onto the printer's paper. The preview keeps every page it is given,
// so it gets screen-sharp pictures; a real print gets up to 300 dpi.
void paintPages(PrintJob& job, QPrinter* printer) {
    QPainter painter(printer);
    if (!painter.isActive())
        return;
    const bool preview = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Picture;
    const double dpi = preview ? 110.0 : std::min(300, printer->resolution());
    const QRectF paper(QPointF(0, 0), printer->paperRect(QPrinter::DevicePixel).size());
    for (int page = 0; page < job.document.pageCount(); ++page) {
        if (page > 0)
            printer->newPage();
        const QSizeF points = job.document.pagePointSize(page);
        const QImage image = job.document.render(page, (points * dpi / 72.0).toSize());
        painter.drawImage(paper, image);
    }
}

void savePdf(QWidget* parent, const QByteArray& pdf, const QString& jobName) {
    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Save PDF"), jobName + QStringLiteral(".pdf"),
                                                      QStringLiteral("PDF document (*.pdf)"));
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
        logLine(QStringLiteral("❌ PDF not saved: ") + file.errorString());
}

} // namespace

PrintService::PrintService(QWidget& window, QObject* parent)
    : QObject(parent)
    , m_window(window) {}

QCoro::Task<> PrintService::printPdf(QString jobName, QByteArray pdf) {
    if (m_keep) {
        m_kept.append({jobName, pdf});
        Q_EMIT documentKept();
        co_return;
    }
    auto job = std::make_shared<PrintJob>(std::move(pdf));
    job->printer.setDocName(jobName);
    job->printer.setPageSize(QPageSize(QPageSize::A4));
    job->printer.setPageOrientation(QPageLayout::Portrait);
    job->printer.setFullPage(true); // the document brings its own 2 cm margins

    auto* dialog = new QPrintPreviewDialog(&job->printer, &m_window);
    dialog->setWindowTitle(jobName);
    connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
            [raw = job.get()](QPrinter* printer) { paintPages(*raw, printer); });
    if (auto* toolBar = dialog->findChild<QToolBar*>()) {
        toolBar->addSeparator();
        QAction* save = toolBar->addAction(icons::icon(QStringLiteral("save"), QColor(0x34, 0x40, 0x54)),
                                           QStringLiteral("Save PDF"));
        save->setToolTip(QStringLiteral("Save PDF"));
        connect(save, &QAction::triggered, dialog,
                [dialog, raw = job.get(), jobName] { savePdf(dialog, raw->pdf, jobName); });
    }
    QPointer<QPrintPreviewDialog> guard(dialog);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    Q_EMIT presented(dialog);
    co_await qCoro(dialog, &QDialog::finished);
    // The dialog goes before the printer and the document it draws from.
    delete guard.data();
}
