#include "print/statement_pdf.h"

#include "core/format.h"
#include "core/points_statement.h"

#include <hpdf.h>
#include <zlib.h>

#include <QList>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace statement {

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
using Cells = std::array<std::string, columns>;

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

HPDF_STATUS writeFlateFilter(HPDF_Dict, HPDF_Stream stream) {
    return HPDF_Stream_WriteStr(stream, "/Filter [ /FlateDecode ]\012");
}

// Compresses each finished page's drawing at once rather than when the document is saved: libharu
// keeps every page's commands until then, about 18 KiB a page as drawn and 1 KiB compressed,
// which for a long statement is most of its memory. The packed stream is saved as it is, under the
// /Filter entry libharu writes for a compressed one, with the settings it compresses with, so the
// bytes are the ones it would have written. One deflate state serves every page: made and freed
// per page, as libharu does when saving, its 260 KiB went back to the system and were taken again
// for each page, a quarter more time than the drawing itself.
class PageCompressor {
public:
    PageCompressor()
        : m_ready(deflateInit(&m_deflate, Z_DEFAULT_COMPRESSION) == Z_OK) {}
    ~PageCompressor() {
        if (m_ready)
            deflateEnd(&m_deflate);
    }
    PageCompressor(const PageCompressor&) = delete;
    PageCompressor& operator=(const PageCompressor&) = delete;

    // Leaves the page as it is when anything fails: libharu then compresses it when saving.
    void pack(HPDF_Page page) {
        auto* attr = static_cast<HPDF_PageAttr>(page->attr);
        HPDF_Dict contents = attr->contents;
        if (!m_ready || !(contents->filter & HPDF_STREAM_FILTER_FLATE_DECODE) ||
            deflateReset(&m_deflate) != Z_OK)
            return;
        // In steps near a compressed page's size, so little of the last step is unused.
        HPDF_Stream packed = HPDF_MemStream_New(page->mmgr, 1024);
        if (!packed)
            return;
        const HPDF_UINT chunks = HPDF_MemStream_GetBufCount(contents->stream);
        int status = Z_OK;
        for (HPDF_UINT i = 0; i < chunks && status == Z_OK; ++i) {
            HPDF_UINT length = 0;
            m_deflate.next_in = HPDF_MemStream_GetBufPtr(contents->stream, i, &length);
            m_deflate.avail_in = length;
            const int flush = i + 1 == chunks ? Z_FINISH : Z_NO_FLUSH;
            do {
                m_deflate.next_out = m_out.data();
                m_deflate.avail_out = uInt(m_out.size());
                status = deflate(&m_deflate, flush);
                const auto produced = HPDF_UINT(m_out.size() - m_deflate.avail_out);
                if (status == Z_STREAM_ERROR || HPDF_Stream_Write(packed, m_out.data(), produced) != HPDF_OK)
                    status = Z_STREAM_ERROR;
            } while (status != Z_STREAM_ERROR && m_deflate.avail_out == 0);
        }
        if (status != Z_STREAM_END) {
            HPDF_Stream_Free(packed);
            return;
        }
        HPDF_Stream_Free(contents->stream);
        contents->stream = packed;
        attr->stream = packed;
        contents->filter = HPDF_STREAM_FILTER_NONE;
        contents->write_fn = writeFlateFilter;
    }

private:
    z_stream m_deflate{};
    bool m_ready;
    std::array<Bytef, 4096> m_out{};
};

void assign(std::string& out, const QByteArray& bytes) {
    out.assign(bytes.constData(), size_t(bytes.size()));
}

// A value's text as json::text writes it, in WinAnsi. Plain ASCII texts and numbers, nearly every
// cell of a statement, skip the detour through QString: a statement of ten thousand rows is
// mostly this function.
void cellText(const Json& value, std::string& out) {
    std::array<char, 400> buffer{};
    switch (value.type()) {
    case Json::value_t::string: {
        const auto& text = value.get_ref<const std::string&>();
        if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
            out = text;
            return;
        }
        break;
    }
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: {
        const auto end =
            value.is_number_unsigned()
                ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value.get<quint64>()).ptr
                : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value.get<qint64>()).ptr;
        out.assign(buffer.data(), end);
        return;
    }
    case Json::value_t::number_float: {
        // format::shortestDecimal's form: the shortest fixed-point text that reads back the same.
        const double number = value.get<double>();
        if (!std::isfinite(number)) {
            out.assign(1, '0');
            return;
        }
        out.assign(buffer.data(), std::to_chars(buffer.data(), buffer.data() + buffer.size(), number,
                                                std::chars_format::fixed)
                                      .ptr);
        return;
    }
    default:
        break;
    }
    assign(out, toWinAnsi(json::text(value)));
}

// An amount cell: "0" when the value is missing.
void amountText(const Json& value, std::string& out) {
    if (value.is_null())
        out.assign(1, '0');
    else
        cellText(value, out);
}

void recordCells(const Json& record, size_t position, Cells& cells) {
    cells[0] = std::to_string(position + 1);
    amountText(json::at(record, "company_amount"), cells[1]);
    amountText(json::at(record, "withdraw_amount"), cells[2]);
    const Json& date = json::at(record, "created_at");
    if (date.is_null())
        cells[3].clear();
    else
        cellText(date, cells[3]);
}

double textWidth(HPDF_Font font, const char* text, size_t length) {
    const HPDF_TextWidth width =
        HPDF_Font_TextWidth(font, reinterpret_cast<const HPDF_BYTE*>(text), HPDF_UINT(length));
    return width.width * bodySize / 1000.0;
}

double textWidth(HPDF_Font font, const std::string& text) {
    return textWidth(font, text.data(), text.size());
}

// Breaks a cell's text into lines that fit `width`, at blanks where it can, else inside a word,
// reusing the strings of `lines`; returns how many lines it used.
int wrap(HPDF_Font font, const std::string& text, double width, int maxLines,
         std::vector<std::string>& lines) {
    const auto line = [&](int index) -> std::string& {
        if (size_t(index) >= lines.size())
            lines.resize(size_t(index) + 1);
        return lines[size_t(index)];
    };
    if (textWidth(font, text) <= width) {
        line(0) = text;
        return 1;
    }
    int count = 0;
    size_t start = 0;
    while (start < text.size()) {
        const auto* bytes = reinterpret_cast<const HPDF_BYTE*>(text.data() + start);
        const auto rest = HPDF_UINT(text.size() - start);
        HPDF_UINT fits = HPDF_Font_MeasureText(font, bytes, rest, width, bodySize, 0, 0, HPDF_TRUE, nullptr);
        if (fits == 0)
            fits = HPDF_Font_MeasureText(font, bytes, rest, width, bodySize, 0, 0, HPDF_FALSE, nullptr);
        fits = std::max<HPDF_UINT>(fits, 1);
        std::string& current = line(count++);
        if (count == maxLines && start + fits < text.size()) {
            // A cell taller than a page is cut, and says so.
            current.assign(text, start, fits);
            while (!current.empty() && textWidth(font, current + "...") > width)
                current.pop_back();
            current += "...";
            return count;
        }
        current.assign(text, start, fits);
        while (!current.empty() && current.back() == ' ')
            current.pop_back();
        start += fits;
        while (start < text.size() && text[start] == ' ')
            ++start;
    }
    return std::max(count, 1);
}

HPDF_Font fontOf(RowKind kind, int column, HPDF_Font regular, HPDF_Font bold) {
    return kind == RowKind::Heading || (kind == RowKind::Total && column == 0) ? bold : regular;
}

// Columns sized to their content and spread over the page width. When the content is wider than
// the page, the narrow columns keep their width and the wide ones share what is left equally, so a
// very long text wraps in its own column instead of squeezing "Sr." or "TOTAL".
std::array<double, columns> spread(const std::array<double, columns>& natural) {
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

// Lays rows out page by page and draws each page's rows at once: fills, then the grid in one path,
// then all texts in one text object, and compresses it. The rows of a page are kept, and their
// strings reused.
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
        HPDF_Page_TextOut(m_page, margin, m_top - ascent, "Kivora History");
        HPDF_Page_EndText(m_page);
        m_top -= titleSize * 1.2 + titleGap;
    }

    void add(RowKind kind, const Cells& cells) {
        if (m_count == m_rows.size())
            m_rows.emplace_back();
        PlacedRow& placed = m_rows[m_count];
        placed.kind = kind;
        const int maxLines = int((pageHeight - 2 * margin - 2 * padding) / lineHeight);
        int tallest = 1;
        for (int c = 0; c < columns; ++c) {
            placed.lineCount[c] =
                wrap(font(kind, c), cells[c], m_widths[c] - 2 * padding, maxLines, placed.lines[c]);
            tallest = std::max(tallest, placed.lineCount[c]);
        }
        placed.height = tallest * lineHeight + 2 * padding;
        if (m_top - placed.height < margin && m_count > 0) {
            const size_t index = m_count;
            flush();
            newPage();
            std::swap(m_rows[0], m_rows[index]);
        }
        PlacedRow& kept = m_rows[m_count++];
        kept.height = std::min(kept.height, m_top - margin);
        m_top -= kept.height;
    }

    void finish() { flush(); }

private:
    struct PlacedRow {
        RowKind kind = RowKind::Record;
        std::array<std::vector<std::string>, columns> lines;
        std::array<int, columns> lineCount{};
        double height = 0;
    };

    HPDF_Font font(RowKind kind, int column) const { return fontOf(kind, column, m_regular, m_bold); }

    void newPage() {
        m_page = HPDF_AddPage(m_pdf);
        HPDF_Page_SetWidth(m_page, pageWidth);
        HPDF_Page_SetHeight(m_page, pageHeight);
        m_top = pageHeight - margin;
    }

    void flush() {
        if (m_count == 0)
            return;
        double tableTop = m_top;
        for (size_t i = 0; i < m_count; ++i)
            tableTop += m_rows[i].height;

        double y = tableTop;
        for (size_t i = 0; i < m_count; ++i) {
            const PlacedRow& placed = m_rows[i];
            if (placed.kind != RowKind::Record) {
                const Colour fill = placed.kind == RowKind::Heading ? headingFill : totalFill;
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
        for (size_t i = 0; i < m_count; ++i) {
            y -= m_rows[i].height;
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
        for (size_t i = 0; i < m_count; ++i) {
            const PlacedRow& placed = m_rows[i];
            const Colour& wanted = placed.kind == RowKind::Heading ? white : black;
            if (ink != &wanted) {
                ink = &wanted;
                HPDF_Page_SetRGBFill(m_page, wanted.r, wanted.g, wanted.b);
            }
            x = margin;
            for (int c = 0; c < columns; ++c) {
                HPDF_Font cellFont = font(placed.kind, c);
                if (cellFont != current) {
                    current = cellFont;
                    HPDF_Page_SetFontAndSize(m_page, cellFont, bodySize);
                }
                const double ascent = HPDF_Font_GetAscent(cellFont) * bodySize / 1000.0;
                double baseline = y - padding - ascent;
                for (int l = 0; l < placed.lineCount[c] && baseline >= y - placed.height; ++l) {
                    HPDF_Page_TextOut(m_page, x + padding, baseline, placed.lines[c][size_t(l)].c_str());
                    baseline -= lineHeight;
                }
                x += m_widths[c];
            }
            y -= placed.height;
        }
        HPDF_Page_EndText(m_page);
        m_compressor.pack(m_page);
        m_count = 0;
    }

    HPDF_Doc m_pdf;
    HPDF_Font m_regular;
    HPDF_Font m_bold;
    std::array<double, columns> m_widths;
    HPDF_Page m_page = nullptr;
    double m_top = 0;
    std::vector<PlacedRow> m_rows;
    size_t m_count = 0;
    PageCompressor m_compressor;
};

} // namespace

QByteArray kivoraHistoryPdf(const Json& records, QString* error) {
    Failure failure;
    std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, void (*)(HPDF_Doc)> pdf(HPDF_New(onError, &failure),
                                                                             HPDF_Free);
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

    const Cells heading = {"Sr.", "Receive Amount", "Withdraw Amount", "Date"};
    const WalletTotals totals = WalletTotals::of(records);
    Cells total = {"TOTAL", {}, {}, {}};
    assign(total[1], toWinAnsi(format::twoDecimals(totals.receive)));
    assign(total[2], toWinAnsi(format::twoDecimals(totals.withdraw)));
    assign(total[3], toWinAnsi(QStringLiteral("Available: ") + format::twoDecimals(totals.available())));
    const size_t count = records.is_array() ? records.size() : 0;

    // Two passes over the records, so no row is held longer than its page: the widths first...
    std::array<double, columns> natural{};
    const auto measure = [&](RowKind kind, const Cells& cells) {
        for (int c = 0; c < columns; ++c)
            natural[c] =
                std::max(natural[c], textWidth(fontOf(kind, c, regular, bold), cells[c]) + 2 * padding);
    };
    Cells cells;
    measure(RowKind::Heading, heading);
    for (size_t i = 0; i < count; ++i) {
        recordCells(records[i], i, cells);
        measure(RowKind::Record, cells);
    }
    measure(RowKind::Total, total);

    // ...then the pages.
    Writer writer(pdf.get(), regular, bold, spread(natural));
    writer.title();
    writer.add(RowKind::Heading, heading);
    for (size_t i = 0; i < count; ++i) {
        recordCells(records[i], i, cells);
        writer.add(RowKind::Record, cells);
    }
    writer.add(RowKind::Total, total);
    writer.finish();
    if (failure.code != HPDF_OK)
        return failed("Laying out the statement");

    if (HPDF_SaveToStream(pdf.get()) != HPDF_OK)
        return failed("Writing the statement");
    QByteArray bytes(qsizetype(HPDF_GetStreamSize(pdf.get())), Qt::Uninitialized);
    HPDF_UINT32 size = HPDF_UINT32(bytes.size());
    HPDF_ResetStream(pdf.get());
    const HPDF_STATUS read =
        HPDF_ReadFromStream(pdf.get(), reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
    if ((read != HPDF_OK && read != HPDF_STREAM_EOF) || size != HPDF_UINT32(bytes.size()))
        return failed("Reading the statement back");
    return bytes;
}

} // namespace statement
