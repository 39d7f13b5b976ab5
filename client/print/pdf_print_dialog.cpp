#include "print/pdf_print_dialog.h"

#include "theme/app_theme.h"

#include "core/log.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPdfView>
#include <QPrintDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

PdfPrintDialog::PdfPrintDialog(const QString& jobName, QByteArray pdf, QWidget* parent)
    : QDialog(parent)
    , m_pdf(std::move(pdf))
    , m_buffer(&m_pdf)
    , m_view(new QPdfView(this))
    , m_status(new QLabel(this))
    , m_print(new QPushButton(tr("Print…"), this)) {
    // Named for what it is, not like the page behind it, so that a reader announces a new window and
    // a user switching windows can tell the two apart.
    //: The print preview window's title: %1 is what is printed, such as the list's title
    setWindowTitle(tr("Print preview: %1").arg(jobName));
    resize(760, 900);
    m_buffer.open(QIODevice::ReadOnly);
    m_status->setTextFormat(Qt::PlainText); // file system errors are shown as written
    m_document.load(&m_buffer);

    m_printer.setDocName(jobName);
    m_printer.setPageSize(QPageSize(QPageSize::A4));
    m_printer.setPageOrientation(QPageLayout::Portrait);
    m_printer.setFullPage(true); // the document brings its own margins

    m_view->setDocument(&m_document);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_view->setPageSpacing(12);
    m_view->setAccessibleName(tr("Preview"));
    // A reader finds the view's viewport focused along with the view: it reads the same name.
    m_view->viewport()->setAccessibleName(m_view->accessibleName());

    auto* save = new QPushButton(tr("Save PDF"), this);
    auto* close = new QPushButton(tr("Close"), this);
    m_print->setProperty("primary", true);
    save->setProperty("outlined", true);
    close->setProperty("link", true);
    for (QPushButton* button : {m_print, save, close})
        button->setAccessibleName(button->text());
    m_print->setDefault(true);
    connect(m_print, &QPushButton::clicked, this, &PdfPrintDialog::choosePrinter);
    connect(save, &QPushButton::clicked, this, &PdfPrintDialog::save);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    const int pages = m_document.pageCount();
    m_status->setText(pages == 1 ? tr("%n page", nullptr, pages) : tr("%n pages", nullptr, pages));

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(space::lg, space::md, space::lg, space::md);
    bar->addWidget(m_status);
    bar->addStretch();
    bar->addWidget(close);
    bar->addWidget(save);
    bar->addWidget(m_print);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(space::none);
    layout->addWidget(m_view, 1);
    layout->addLayout(bar);
}

// This body runs while the printer and document members are still alive. The view is a child
// widget, deleted by the base class after those members are gone, so it must be detached here.
PdfPrintDialog::~PdfPrintDialog() {
    // A print cut short by closing still ends its job properly.
    if (m_painter)
        m_painter->end();
    // The view lets go of the document before the document lets go of its bytes.
    m_view->setDocument(nullptr);
}

void PdfPrintDialog::choosePrinter() {
    auto* dialog = new QPrintDialog(&m_printer, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so printing hangs on the accepted signal; by then the dialog has put
    // the user's choices into m_printer.
    connect(dialog, &QDialog::accepted, this, &PdfPrintDialog::printAll);
    dialog->open();
}

void PdfPrintDialog::printAll() {
    // A running job keeps its painter and page counter; a document that failed to load has no
    // pages and starts no job.
    if (m_painter || m_document.pageCount() == 0)
        return;
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(&m_printer)) {
        // Dropping the painter makes printing() false again, so another attempt can pass the guard
        // above.
        m_painter.reset();
        m_status->setText(tr("The printer could not be started"));
        return;
    }
    m_nextPage = 0;
    m_print->setEnabled(false);
    // The first page is drawn within this call, so a one-page document has emitted printed()
    // before printAll returns.
    printNextPage();
}

void PdfPrintDialog::printNextPage() {
    const int page = m_nextPage++;
    // begin() has already opened the first sheet; a new page before page 0 would leave it blank.
    if (page > 0)
        m_printer.newPage();
    // One page at a time at no more than 300 dpi: memory stays at one page picture.
    const double dpi = std::min(300, m_printer.resolution());
    const QSizeF points = m_document.pagePointSize(page);
    // Page sizes are in points, 72 to the inch: 595 x 842 at 300 dpi gives a picture of 2479 x
    // 3508 pixels.
    const QImage image = m_document.render(page, (points * dpi / 72.0).toSize());
    // Letter or landscape paper must not stretch the page: it is scaled to fit, whole, and centred.
    const QSizeF paper = m_printer.paperRect(QPrinter::DevicePixel).size();
    // Only the proportions of the point size matter here: 595 x 842 on paper of 612 x 792 becomes
    // about 560 x 792, leaving 26 on either side.
    const QSizeF fitted = points.scaled(paper, Qt::KeepAspectRatio);
    const QPointF corner((paper.width() - fitted.width()) / 2, (paper.height() - fitted.height()) / 2);
    m_painter->drawImage(QRectF(corner, fitted), image);
    m_status->setText(tr("Printing page %1 of %2").arg(page + 1).arg(m_document.pageCount()));
    if (m_nextPage < m_document.pageCount()) {
        // The zero delay lets the window repaint and take clicks between pages. With this dialog
        // as context, a queued page is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, this, &PdfPrintDialog::printNextPage);
        return;
    }
    // The job is closed and the state cleared before printed() goes out, so a slot sees printing()
    // as false and may start another job.
    m_painter->end();
    m_painter.reset();
    m_print->setEnabled(true);
    m_status->setText(tr("Sent to the printer"));
    Q_EMIT printed();
}

void PdfPrintDialog::save() {
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save PDF"), windowTitle() + QStringLiteral(".pdf"), tr("PDF document (*.pdf)"));
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    // The checks run in order and stop at the first failure. The target file is replaced only by
    // commit(), so a failed or short write leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(m_pdf) != m_pdf.size() || !file.commit()) {
        m_status->setText(tr("Not saved: ") + file.errorString());
        logLine(QStringLiteral("❌ PDF not saved: ") + file.errorString());
        return;
    }
    m_status->setText(tr("Saved"));
}
