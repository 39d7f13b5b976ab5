#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QDialog>
#include <QPdfDocument>
#include <QPrinter>
#include <QString>

#include <memory>

class QLabel;
class QPainter;
class QPdfView;
class QPushButton;
class QWidget;

// The print dialog of a finished PDF: a preview of exactly its bytes, pages rendered only as they
// scroll into view (a long statement must not hold hundreds of page pictures), and the choice to
// print it or save it as a file.
class PdfPrintDialog : public QDialog {
    Q_OBJECT
public:
    PdfPrintDialog(const QString& jobName, QByteArray pdf, QWidget* parent = nullptr);
    ~PdfPrintDialog() override;

    QPrinter& printer() { return m_printer; }
    const QPdfDocument& document() const { return m_document; }
    bool printing() const { return m_painter != nullptr; }

    // Prints on `m_printer` as it is set up, one page per turn of the event loop.
    void printAll();

Q_SIGNALS:
    void printed();

private:
    void choosePrinter();
    void save();
    void printNextPage();

    QByteArray m_pdf;
    QBuffer m_buffer;
    QPdfDocument m_document;
    QPrinter m_printer{QPrinter::HighResolution};
    QPdfView* m_view;
    QLabel* m_status;
    QPushButton* m_print;
    std::unique_ptr<QPainter> m_painter;
    int m_nextPage = 0;
};
