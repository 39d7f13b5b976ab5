#include "core/points_statement.h"

#include "core/format.h"

#include <hpdf.h>

#include <QList>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

WalletTotals WalletTotals::of(const Json& records) {
    WalletTotals totals;
    if (!records.is_array())
        return totals;
    for (const Json& record : records) {
        totals.receive += json::number(json::at(record, "company_amount"));
        totals.withdraw += json::number(json::at(record, "withdraw_amount"));
    }
    return totals;
}

namespace statement {

QString amountAsReceived(const Json& record, const char* key) {
    const Json& value = json::at(record, key);
    return value.is_null() ? QStringLiteral("0") : json::text(value);
}

QByteArray toWinAnsi(const QString& text) {
    // The code points CP1252 places in 0x80-0x9F; the rest of 0xA0-0xFF is Latin-1 as it is.
    static constexpr std::array<char32_t, 32> high = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QByteArray out;
    out.reserve(text.size());
    for (const char32_t code : text.toUcs4()) {
        if ((code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code <= 0xFF)) {
            out += char(code);
            continue;
        }
        const auto found = std::find(high.begin(), high.end(), code);
        out += code != 0 && found != high.end() ? char(0x80 + (found - high.begin())) : '?';
    }
    return out;
}

namespace {

constexpr double pageWidth = 595.28;
constexpr double pageHeight = 841.89;
constexpr double margin = 56.69; // 2 cm
constexpr double contentWidth = pageWidth - 2 * margin;
constexpr double titleSize = 22;
constexpr double titleGap = 10;
constexpr double bodySize = 12;
constexpr double lineHeight = bodySize * 1.2;
constexpr double padding = 5;
constexpr double gridWidth = 0.5;
constexpr int columns = 4;

struct Colour {
    double r, g, b;
};
constexpr Colour black{0, 0, 0};
constexpr Colour white{1, 1, 1};
constexpr Colour headingFill{0x1B / 255.0, 0x5E / 255.0, 0x20 / 255.0};
constexpr Colour totalFill{0xE1 / 255.0, 0xBE / 255.0, 0xE7 / 255.0};

enum class RowKind { Heading, Record, Total };

struct Row {
    RowKind kind;
    std::array<QByteArray, columns> cells;
};

struct Failure {
    HPDF_STATUS code = HPDF_OK;
    HPDF_STATUS detail = HPDF_OK;
};

void onError(HPDF_STATUS code, HPDF_STATUS detail, void* data) {
    auto* failure = static_cast<Failure*>(data);
    if (failure->code == HPDF_OK) {
        failure->code = code;
        failure->detail = detail;
    }
}

double textWidth(HPDF_Font font, const QByteArray& text) {
    const HPDF_TextWidth width =
        HPDF_Font_TextWidth(font, reinterpret_cast<const HPDF_BYTE*>(text.constData()), HPDF_UINT(text.size()));
    return width.width * bodySize / 1000.0;
}

// Breaks a cell's text into lines that fit `width`, at blanks where it can, else inside a word.
QList<QByteArray> wrap(HPDF_Font font, const QByteArray& text, double width, int maxLines) {
    QList<QByteArray> lines;
    if (textWidth(font, text) <= width) {
        lines << text;
        return lines;
    }
    qsizetype start = 0;
    while (start < text.size()) {
        const QByteArray rest = text.mid(start);
        const auto* bytes = reinterpret_cast<const HPDF_BYTE*>(rest.constData());
        HPDF_UINT fits = HPDF_Font_MeasureText(font, bytes, HPDF_UINT(rest.size()), width, bodySize, 0, 0, HPDF_TRUE, nullptr);
        if (fits == 0)
            fits = HPDF_Font_MeasureText(font, bytes, HPDF_UINT(rest.size()), width, bodySize, 0, 0, HPDF_FALSE, nullptr);
        fits = std::max<HPDF_UINT>(fits, 1);
        if (lines.size() + 1 == maxLines && start + qsizetype(fits) < text.size()) {
            // A cell taller than a page is cut, and says so.
            QByteArray last = rest.left(fits);
            while (!last.isEmpty() && textWidth(font, last + "...") > width)
                last.chop(1);
            lines << last + "...";
            return lines;
        }
        lines << rest.left(fits).trimmed();
        start += fits;
        while (start < text.size() && text.at(start) == ' ')
            ++start;
    }
    return lines;
}

// Columns sized to their content and spread over the page width. When the content is wider than
// the page, the narrow columns keep their width and the wide ones share what is left equally, so a
// very long text wraps in its own column instead of squeezing "Sr." or "TOTAL".
std::array<double, columns> columnWidths(const std::vector<Row>& rows, HPDF_Font regular, HPDF_Font bold) {
    std::array<double, columns> natural{};
    for (const Row& row : rows)
        for (int c = 0; c < columns; ++c) {
            HPDF_Font font = row.kind == RowKind::Heading || (row.kind == RowKind::Total && c == 0) ? bold : regular;
            natural[c] = std::max(natural[c], textWidth(font, row.cells[c]) + 2 * padding);
        }
    std::array<int, columns> order{0, 1, 2, 3};
    std::sort(order.begin(), order.end(), [&](int a, int b) { return natural[a] < natural[b]; });
    std::array<double, columns> widths{};
    double remaining = contentWidth;
    for (int i = 0; i < columns; ++i) {
        const int c = order[i];
        widths[c] = std::min(natural[c], remaining / (columns - i));
        remaining -= widths[c];
    }
    double used = 0;
    for (double width : widths)
        used += width;
    for (double& width : widths)
        width += remaining * width / used;
    return widths;
}

struct PlacedRow {
    const Row* row;
    std::array<QList<QByteArray>, columns> lines;
    double height;
};

class Writer {
public:
    Writer(HPDF_Doc pdf, HPDF_Font regular, HPDF_Font bold, std::array<double, columns> widths)
        : m_pdf(pdf)
        , m_regular(regular)
        , m_bold(bold)
        , m_widths(widths) {}

    void title() {
        newPage();
        const double ascent = HPDF_Font_GetAscent(m_bold) * titleSize / 1000.0;
        HPDF_Page_BeginText(m_page);
        HPDF_Page_SetFontAndSize(m_page, m_bold, titleSize);
        HPDF_Page_SetRGBFill(m_page, 0, 0, 0);
        const QByteArray text = toWinAnsi(QStringLiteral("Kivora History"));
        HPDF_Page_TextOut(m_page, margin, m_top - ascent, text.constData());
        HPDF_Page_EndText(m_page);
        m_top -= titleSize * 1.2 + titleGap;
    }

    void add(const Row& row) {
        PlacedRow placed{&row, {}, 0};
        const int maxLines = int((pageHeight - 2 * margin - 2 * padding) / lineHeight);
        int tallest = 1;
        for (int c = 0; c < columns; ++c) {
            placed.lines[c] = wrap(font(row, c), row.cells[c], m_widths[c] - 2 * padding, maxLines);
            tallest = std::max(tallest, int(placed.lines[c].size()));
        }
        placed.height = tallest * lineHeight + 2 * padding;
        if (m_top - placed.height < margin && !m_rows.empty()) {
            flush();
            newPage();
        }
        placed.height = std::min(placed.height, m_top - margin);
        m_rows.push_back(std::move(placed));
        m_top -= m_rows.back().height;
    }

    void finish() { flush(); }

private:
    HPDF_Font font(const Row& row, int column) const {
        return row.kind == RowKind::Heading || (row.kind == RowKind::Total && column == 0) ? m_bold : m_regular;
    }

    void newPage() {
        m_page = HPDF_AddPage(m_pdf);
        HPDF_Page_SetWidth(m_page, pageWidth);
        HPDF_Page_SetHeight(m_page, pageHeight);
        m_top = pageHeight - margin;
    }

    // One page's rows: fills first, then the grid in one path, then all texts in one text object.
    void flush() {
        if (m_rows.empty())
            return;
        double top = m_top;
        for (const PlacedRow& placed : m_rows)
            top += placed.height;
        const double tableTop = top;

        double y = tableTop;
        for (const PlacedRow& placed : m_rows) {
            if (placed.row->kind != RowKind::Record) {
                const Colour fill = placed.row->kind == RowKind::Heading ? headingFill : totalFill;
                HPDF_Page_SetRGBFill(m_page, fill.r, fill.g, fill.b);
                HPDF_Page_Rectangle(m_page, margin, y - placed.height, contentWidth, placed.height);
                HPDF_Page_Fill(m_page);
            }
            y -= placed.height;
        }
        const double tableBottom = y;

        HPDF_Page_SetLineWidth(m_page, gridWidth);
        HPDF_Page_SetRGBStroke(m_page, 0, 0, 0);
        y = tableTop;
        HPDF_Page_MoveTo(m_page, margin, y);
        HPDF_Page_LineTo(m_page, margin + contentWidth, y);
        for (const PlacedRow& placed : m_rows) {
            y -= placed.height;
            HPDF_Page_MoveTo(m_page, margin, y);
            HPDF_Page_LineTo(m_page, margin + contentWidth, y);
        }
        double x = margin;
        for (int c = 0; c <= columns; ++c) {
            HPDF_Page_MoveTo(m_page, x, tableTop);
            HPDF_Page_LineTo(m_page, x, tableBottom);
            if (c < columns)
                x += m_widths[c];
        }
        HPDF_Page_Stroke(m_page);

        HPDF_Page_BeginText(m_page);
        y = tableTop;
        HPDF_Font current = nullptr;
        const Colour* ink = nullptr;
        for (const PlacedRow& placed : m_rows) {
            const Colour& wanted = placed.row->kind == RowKind::Heading ? white : black;
            if (ink != &wanted) {
                ink = &wanted;
                HPDF_Page_SetRGBFill(m_page, wanted.r, wanted.g, wanted.b);
            }
            x = margin;
            for (int c = 0; c < columns; ++c) {
                HPDF_Font cellFont = font(*placed.row, c);
                if (cellFont != current) {
                    current = cellFont;
                    HPDF_Page_SetFontAndSize(m_page, cellFont, bodySize);
                }
                const double ascent = HPDF_Font_GetAscent(cellFont) * bodySize / 1000.0;
                double baseline = y - padding - ascent;
                for (const QByteArray& line : placed.lines[c]) {
                    if (baseline < y - placed.height)
                        break;
                    HPDF_Page_TextOut(m_page, x + padding, baseline, line.constData());
                    baseline -= lineHeight;
                }
                x += m_widths[c];
            }
            y -= placed.height;
        }
        HPDF_Page_EndText(m_page);
        m_rows.clear();
    }

    HPDF_Doc m_pdf;
    HPDF_Font m_regular;
    HPDF_Font m_bold;
    std::array<double, columns> m_widths;
    HPDF_Page m_page = nullptr;
    double m_top = 0;
    std::vector<PlacedRow> m_rows;
};

std::vector<Row> statementRows(const Json& records) {
    std::vector<Row> rows;
    const size_t count = records.is_array() ? records.size() : 0;
    rows.reserve(count + 2);
    rows.push_back({RowKind::Heading,
                    {toWinAnsi(QStringLiteral("Sr.")), toWinAnsi(QStringLiteral("Receive Amount")),
                     toWinAnsi(QStringLiteral("Withdraw Amount")), toWinAnsi(QStringLiteral("Date"))}});
    for (size_t i = 0; i < count; ++i) {
        const Json& record = records[i];
        rows.push_back({RowKind::Record,
                        {QByteArray::number(qulonglong(i + 1)), toWinAnsi(amountAsReceived(record, "company_amount")),
                         toWinAnsi(amountAsReceived(record, "withdraw_amount")),
                         toWinAnsi(json::text(json::at(record, "created_at")))}});
    }
    const WalletTotals totals = WalletTotals::of(records);
    rows.push_back({RowKind::Total,
                    {QByteArrayLiteral("TOTAL"), toWinAnsi(format::twoDecimals(totals.receive)),
                     toWinAnsi(format::twoDecimals(totals.withdraw)),
                     toWinAnsi(QStringLiteral("Available: ") + format::twoDecimals(totals.available()))}});
    return rows;
}

} // namespace

QByteArray kivoraHistoryPdf(const Json& records, QString* error) {
    Failure failure;
    std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, void (*)(HPDF_Doc)> pdf(HPDF_New(onError, &failure), HPDF_Free);
    const auto failed = [&](const char* step) {
        if (error)
            *error = QStringLiteral("%1 failed (libharu error 0x%2, detail %3)")
                         .arg(QLatin1String(step))
                         .arg(failure.code, 4, 16, QLatin1Char('0'))
                         .arg(failure.detail);
        return QByteArray();
    };
    if (!pdf)
        return failed("Creating the document");
    HPDF_SetCompressionMode(pdf.get(), HPDF_COMP_ALL);
    HPDF_Font regular = HPDF_GetFont(pdf.get(), "Helvetica", "WinAnsiEncoding");
    HPDF_Font bold = HPDF_GetFont(pdf.get(), "Helvetica-Bold", "WinAnsiEncoding");
    if (failure.code != HPDF_OK || !regular || !bold)
        return failed("Loading Helvetica");

    const std::vector<Row> rows = statementRows(records);
    Writer writer(pdf.get(), regular, bold, columnWidths(rows, regular, bold));
    writer.title();
    for (const Row& row : rows)
        writer.add(row);
    writer.finish();
    if (failure.code != HPDF_OK)
        return failed("Laying out the statement");

    if (HPDF_SaveToStream(pdf.get()) != HPDF_OK)
        return failed("Writing the statement");
    QByteArray bytes(qsizetype(HPDF_GetStreamSize(pdf.get())), Qt::Uninitialized);
    HPDF_UINT32 size = HPDF_UINT32(bytes.size());
    HPDF_ResetStream(pdf.get());
    const HPDF_STATUS read = HPDF_ReadFromStream(pdf.get(), reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
    if ((read != HPDF_OK && read != HPDF_STREAM_EOF) || size != HPDF_UINT32(bytes.size()))
        return failed("Reading the statement back");
    return bytes;
}

} // namespace statement
