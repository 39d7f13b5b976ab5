#pragma once

#include "core/csv.h"

#include <QByteArray>
#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPageSize>
#include <QPainter>
#include <QString>
#include <QTextOption>

#include <memory>
#include <optional>

class QBuffer;
class QLocale;
class QPagedPaintDevice;
class QPdfWriter;

// A list on paper: the rows and texts its CSV export writes, as a table over as many pages as it
// needs. Every page carries the list's title, the party, when it was printed, the column headings
// and "Page 2 of 5", so any loose page still says what it is.
namespace tableprint {

struct Heading {
    QString title;
    QString partyName; // left out when empty
    QDateTime printed;
};

// Letter where the locale measures in US units, A4 elsewhere.
QPageSize localPaper(const QLocale& locale);

// Lays a table out and paints it in steps, so that a list of 100,000 rows can show its progress,
// keep the window answering and be cancelled. Every row is measured first (the columns share the
// width by what they hold, and "of N" must be known before the first page is painted), then painted.
class Printer {
public:
    Printer(Heading heading, csv::Table table);
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // Starts on `device` with its paper as set, inside margins of 15 mm it sets on the device.
    // False when the device cannot be painted on.
    bool begin(QPagedPaintDevice& device);
    // Starts a PDF document of its own on `paper`, whose bytes pdf() holds once ended.
    bool beginPdf(const QPageSize& paper);
    // Measures, or once all are measured paints, up to `count` further rows.
    void step(qsizetype count);
    bool finished() const { return m_painted >= m_table.rowCount && m_page >= 0; }
    // Work done of the whole, for a progress bar: each row counts once measured and once painted.
    qsizetype done() const { return m_measured + m_painted; }
    qsizetype total() const { return 2 * m_table.rowCount; }
    // Known once every row is measured.
    int pageCount() const { return int(m_pageStarts.size()); }
    // Closes the document; the pages painted so far stay.
    void end();
    const QByteArray& pdf() const { return m_pdf; }

private:
    void measure(qsizetype row);
    void layOut();
    void startPage(int page);
    void paintRow(qsizetype row);
    QRectF cellRect(int column, double top, double height) const;
    QTextOption cellOption(int column) const;
    double textHeight(const QString& text, const QFont& font, int column);

    Heading m_heading;
    csv::Table m_table;
    QByteArray m_pdf;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
    QPagedPaintDevice* m_device = nullptr;
    QPainter m_painter;
    QFont m_titleFont, m_partyFont, m_noteFont, m_headFont, m_bodyFont;
    std::optional<QFontMetricsF> m_metrics; // of the body font on the device
    double m_width = 0;                     // of the printable area
    double m_height = 0;                    // of the printable area
    double m_padding = 0;                   // around a cell's text
    double m_bodyTop = 0;                   // under the page's heading and the column headings
    double m_bodyBottom = 0;
    double m_headRow = 0; // the column headings' height
    double m_y = 0;       // where the next row goes
    // Measuring: each cell's width on one line, negative for a text of several lines (its widest
    // line), and per column the widest text and whether every cell is a number (set right).
    QList<float> m_advances;
    QList<double> m_natural;
    QList<bool> m_numeric;
    // The layout: column edges and widths, row heights, and the first row of each page.
    QList<double> m_left, m_widths;
    QList<float> m_rowHeights;
    QList<qsizetype> m_pageStarts;
    qsizetype m_measured = 0;
    qsizetype m_painted = 0;
    int m_page = -1;
};

// The whole table at once, as the bytes of a PDF document on `paper`.
QByteArray pdf(Heading heading, csv::Table table, const QPageSize& paper);

} // namespace tableprint
