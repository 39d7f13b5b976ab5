/*
 * Lays a table out on the pages of a paged device and paints it in steps, so that a long list need
 * not be done in one go. After begin(), step() first measures the rows; once the last is measured,
 * layOut() fixes column widths, row heights and page starts and paints the first page's heading,
 * and later steps paint the rows. Measuring must be complete before painting, since widths depend
 * on every row and each footer gives the page count. end() has to come before the PDF bytes are
 * used.
 */
#include "platform/table_print.h"

#include "core/format.h"
#include "theme/app_theme.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPdfWriter>

#include <algorithm>
#include <numeric>

namespace tableprint {

namespace {
constexpr double marginMm = 15;
} // namespace

// Only the US system gets Letter; the British imperial one gets A4 like the metric.
QPageSize localPaper(const QLocale& locale) {
    return QPageSize(locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                             : QPageSize::A4);
}

Printer::Printer(Heading heading, csv::Table table)
    : m_heading(std::move(heading))
    , m_table(std::move(table)) {}

// Ends a painter still active while its device exists, so a device passed to begin() must outlive
// the printer.
Printer::~Printer() {
    end();
}

bool Printer::beginPdf(const QPageSize& paper) {
    m_buffer = std::make_unique<QBuffer>(&m_pdf);
    m_buffer->open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(m_buffer.get());
    // Set before begin(), which takes the page's width and height from the writer.
    m_writer->setPageSize(paper);
    m_writer->setTitle(m_heading.title);
    m_writer->setCreator(QCoreApplication::applicationName());
    return begin(*m_writer);
}

bool Printer::begin(QPagedPaintDevice& device) {
    // Margins come first, so that the width and height read below are those of the area inside
    // them.
    device.setPageMargins(QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter);
    if (!m_painter.begin(&device))
        return false;
    m_device = &device;
    // Names in any Indian script print in their letters, even from a list printed before the
    // window's first frame registered the fonts.
    AppTheme::addIndianScripts();
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_titleFont = AppTheme::font(TextSize::titleLarge, QFont::Bold);
    m_partyFont = AppTheme::font(TextSize::body, QFont::Bold);
    m_noteFont = AppTheme::font(TextSize::caption);
    m_headFont = AppTheme::font(TextSize::caption, QFont::Bold);
    m_bodyFont = AppTheme::font(TextSize::caption);
    m_width = device.width();
    m_height = device.height();
    // Device units in one point: at 1200 dots per inch 16.67, which makes the padding 66.7.
    const double point = device.logicalDpiY() / 72.0;
    m_padding = 4 * point;
    m_metrics.emplace(m_bodyFont, &device);

    const int columns = int(m_table.headers.size());
    const QFontMetricsF head(m_headFont, &device);
    m_natural.clear();
    for (const QString& header : std::as_const(m_table.headers))
        m_natural << head.horizontalAdvance(header);
    // A column counts as numeric until measure() meets a text in it that is not a plain number.
    m_numeric = QList<bool>(columns, true);
    m_advances.clear();
    m_advances.reserve(m_table.rowCount * columns);
    // Without rows step() never reaches the layout, so the page with the headings is made here.
    if (m_table.rowCount == 0)
        layOut();
    return true;
}

// One call either measures or paints, never both. With 10,000 rows and a count of 4000, three
// calls measure 4000, 4000 and 2000 rows, the third also lays out, and three more paint.
void Printer::step(qsizetype count) {
    if (!m_device || finished())
        return;
    if (m_measured < m_table.rowCount) {
        const qsizetype end = std::min(m_table.rowCount, m_measured + count);
        for (; m_measured < end; ++m_measured)
            measure(m_measured);
        if (m_measured == m_table.rowCount)
            layOut();
        return;
    }
    const qsizetype end = std::min(m_table.rowCount, m_painted + count);
    for (; m_painted < end; ++m_painted) {
        // With page starts 0, 40 and 82, row 40 first opens the second page. The first page was
        // already started by layOut().
        if (m_page + 1 < pageCount() && m_pageStarts[m_page + 1] == m_painted)
            startPage(m_page + 1);
        paintRow(m_painted);
    }
}

void Printer::end() {
    if (m_painter.isActive())
        m_painter.end();
}

// Keeps each cell's text width for layOut(), row by row, and widens the column's natural width to
// match. A text with line breaks is stored as its widest line, negated: lines of 120 and 200 give
// -200, which tells layOut() that the cell needs its height worked out however wide the column is.
void Printer::measure(qsizetype row) {
    for (int column = 0; column < m_table.headers.size(); ++column) {
        const QString text = m_table.text(row, column);
        float advance = 0;
        if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
            for (const QString& line :
                 QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')).split(u'\n'))
                advance = std::max(advance, float(m_metrics->horizontalAdvance(line)));
            advance = -advance;
        } else {
            advance = float(m_metrics->horizontalAdvance(text));
        }
        m_advances << advance;
        m_natural[column] = std::max(m_natural[column], double(std::abs(advance)));
        // Empty cells do not stop a column from being numeric.
        if (!text.isEmpty() && !csv::isPlainNumber(text))
            m_numeric[column] = false;
    }
}

void Printer::layOut() {
    const int columns = int(m_table.headers.size());
    // Columns take what their widest text needs; when the page is too narrow for that, the narrow
    // ones keep theirs and the wide ones share the rest equally, their texts wrapping.
    QList<double> need;
    for (double natural : std::as_const(m_natural))
        need << std::min(natural + 2 * m_padding, m_width);
    const double sum = std::accumulate(need.begin(), need.end(), 0.0);
    m_widths = need;
    // Spare width is shared in proportion: needs of 100 and 300 on a width of 800 become 200 and
    // 600.
    if (sum > 0 && sum <= m_width) {
        for (double& width : m_widths)
            width += (m_width - sum) * width / sum;
    } else if (sum > m_width) {
        // Narrowest first, so that what a column leaves of its equal share passes to the wider
        // ones. Needs of 100, 500 and 900 on 1000: the first keeps 100 (share 333), the others get
        // 450 each.
        QList<int> order(columns);
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int a, int b) { return need[a] < need[b]; });
        double remaining = m_width;
        int left = columns;
        for (int column : std::as_const(order)) {
            m_widths[column] = std::min(need[column], remaining / left);
            remaining -= m_widths[column];
            --left;
        }
    }
    m_left.clear();
    double x = 0;
    for (double width : std::as_const(m_widths)) {
        m_left << x;
        x += width;
    }

    const QFontMetricsF title(m_titleFont, m_device);
    const QFontMetricsF note(m_noteFont, m_device);
    // textHeight() reads the column positions and widths, so the heading row can be measured only
    // now.
    m_headRow = m_metrics->height();
    for (int column = 0; column < columns; ++column)
        m_headRow = std::max(m_headRow, textHeight(m_table.headers[column], m_headFont, column));
    m_headRow += 2 * m_padding;
    m_bodyTop = title.height() + note.height() + 2 * m_padding + m_headRow;
    m_bodyBottom = m_height - note.height() - 2 * m_padding;
    const double bodyHeight = m_bodyBottom - m_bodyTop;

    // Most rows are one line; only a cell wider than its column is laid out to learn its height.
    m_rowHeights.clear();
    m_rowHeights.reserve(m_table.rowCount);
    m_pageStarts = {0};
    double y = 0;
    for (qsizetype row = 0; row < m_table.rowCount; ++row) {
        double height = m_metrics->height();
        for (int column = 0; column < columns; ++column) {
            const float advance = m_advances[row * columns + column];
            // Negative means line breaks; the other test is for text wider than the column inside
            // its padding.
            if (advance < 0 || advance > m_widths[column] - 2 * m_padding)
                height = std::max(height, textHeight(m_table.text(row, column), m_bodyFont, column));
        }
        // Capped at the body's height, so no row needs more than one page.
        height = std::min(height + 2 * m_padding, bodyHeight);
        // With a body of 1000 and rows of 400, 400 and 300, the third starts a new page. `y > 0`
        // keeps a row that fills the page from leaving an empty one before it.
        if (y > 0 && y + height > bodyHeight) {
            m_pageStarts << row;
            y = 0;
        }
        y += height;
        m_rowHeights << float(height);
    }
    // The widths are of no use once the heights are known, and there is one for every cell.
    m_advances = {};
    startPage(0);
}

// Measures the text as wrapped in its column, in a rectangle too tall to limit it. Changes the
// painter's font.
double Printer::textHeight(const QString& text, const QFont& font, int column) {
    m_painter.setFont(font);
    return m_painter.boundingRect(cellRect(column, 0, 1e9), text, cellOption(column)).height();
}

QRectF Printer::cellRect(int column, double top, double height) const {
    return QRectF(m_left[column] + m_padding, top + m_padding, m_widths[column] - 2 * m_padding,
                  height - 2 * m_padding);
}

// Headings use this too, so they align with their numbers. A word longer than the column is broken
// inside.
QTextOption Printer::cellOption(int column) const {
    QTextOption option(Qt::AlignTop | (m_numeric[column] ? Qt::AlignRight : Qt::AlignLeft));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

void Printer::startPage(int page) {
    // The device already stands on its first page.
    if (page > 0)
        m_device->newPage();
    m_page = page;
    const QFontMetricsF title(m_titleFont, m_device);
    const QFontMetricsF party(m_partyFont, m_device);
    const QFontMetricsF note(m_noteFont, m_device);

    // The page's heading: title and party on one line, when and how much under it.
    const double partyWidth = std::min(party.horizontalAdvance(m_heading.partyName), m_width / 2);
    const QRectF titleLine(0, 0, m_width, title.height());
    m_painter.setPen(AppTheme::ink);
    m_painter.setFont(m_titleFont);
    // The party name has at most half the line and the title the rest less a gap; either is
    // shortened with an ellipsis.
    m_painter.drawText(
        titleLine.adjusted(0, 0, -partyWidth - 2 * m_padding, 0), Qt::AlignLeft | Qt::AlignVCenter,
        title.elidedText(m_heading.title, Qt::ElideRight, m_width - partyWidth - 2 * m_padding));
    m_painter.setPen(AppTheme::brand);
    m_painter.setFont(m_partyFont);
    m_painter.drawText(titleLine, Qt::AlignRight | Qt::AlignVCenter,
                       party.elidedText(m_heading.partyName, Qt::ElideRight, partyWidth));
    const QRectF noteLine(0, title.height(), m_width, note.height());
    const qsizetype rows = m_table.rowCount;
    m_painter.setPen(AppTheme::muted);
    m_painter.setFont(m_noteFont);
    m_painter.drawText(noteLine, Qt::AlignLeft | Qt::AlignVCenter,
                       QCoreApplication::translate("TablePrint", "Printed %1")
                           .arg(format::dateTime(m_heading.printed.toString(Qt::ISODate))));
    m_painter.drawText(noteLine, Qt::AlignRight | Qt::AlignVCenter,
                       rows == 1 ? QCoreApplication::translate("TablePrint", "1 row")
                                 : QCoreApplication::translate("TablePrint", "%1 rows").arg(rows));

    // The column headings, on every page.
    const double headTop = m_bodyTop - m_headRow;
    m_painter.fillRect(QRectF(0, headTop, m_width, m_headRow), AppTheme::brandWash);
    m_painter.setPen(AppTheme::ink);
    m_painter.setFont(m_headFont);
    for (int column = 0; column < m_table.headers.size(); ++column)
        m_painter.drawText(cellRect(column, headTop, m_headRow), m_table.headers[column], cellOption(column));

    const QRectF footer(0, m_bodyBottom + m_padding, m_width, m_height - m_bodyBottom - m_padding);
    // Width 0 is a cosmetic pen: one device pixel, whatever the resolution.
    m_painter.setPen(QPen(AppTheme::divider, 0));
    m_painter.drawLine(footer.topLeft(), footer.topRight());
    m_painter.setPen(AppTheme::muted);
    m_painter.setFont(m_noteFont);
    m_painter.drawText(
        footer, Qt::AlignRight | Qt::AlignBottom,
        QCoreApplication::translate("TablePrint", "Page %1 of %2").arg(page + 1).arg(pageCount()));
    // paintRow() sets no font and draws at `m_y`, so both must be left ready for the page's first
    // row.
    m_painter.setFont(m_bodyFont);
    m_y = m_bodyTop;
}

void Printer::paintRow(qsizetype row) {
    const double height = m_rowHeights[row];
    const QRectF line(0, m_y, m_width, height);
    // Counted over the whole table, so the stripes carry on across a page break.
    if (row % 2)
        m_painter.fillRect(line, AppTheme::rowAlternate);
    // Only a row taller than a page is cut, at the page's foot.
    const bool cut = height >= m_bodyBottom - m_bodyTop;
    if (cut)
        m_painter.setClipRect(line);
    m_painter.setPen(AppTheme::ink);
    for (int column = 0; column < m_table.headers.size(); ++column)
        m_painter.drawText(cellRect(column, m_y, height), m_table.text(row, column), cellOption(column));
    if (cut)
        m_painter.setClipping(false);
    m_painter.setPen(QPen(AppTheme::rule, 0));
    m_painter.drawLine(line.bottomLeft(), line.bottomRight());
    m_y += height;
}

// Runs all steps at once; the result is empty when the painter cannot start.
QByteArray pdf(Heading heading, csv::Table table, const QPageSize& paper) {
    Printer printer(std::move(heading), std::move(table));
    if (!printer.beginPdf(paper))
        return {};
    while (!printer.finished())
        printer.step(4000);
    // The writer completes the document only when the painter ends.
    printer.end();
    return printer.pdf();
}

} // namespace tableprint
