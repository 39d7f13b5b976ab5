// The same statement table written with libharu alone: the same texts, fonts, fills, grid and page
// flow, with fixed column widths and no JSON, Qt or text conversion. The floor for statement_pdf.
//   plain_hpdf OUT.pdf [N]
#include <hpdf.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Builds the rows in memory, a heading, N made-up records and a total, then draws them page by
// page straight through libharu. Each page first takes as many rows as fit, then paints the fills,
// the grid and the text in that order, so that lines and text lie on top of the fills. Positions
// are in points from the bottom left corner, so rows are placed by subtracting from top. Errors
// are printed by a callback, and the exit code comes from the save.
constexpr double pageWidth = 595.28, pageHeight = 841.89, margin = 56.69, size = 12, pad = 5;
constexpr double rowHeight = size * 1.2 + 2 * pad;
// The widths add up to 481.9, the page width less both margins (595.28 - 113.38), so the last
// vertical line meets the ends of the horizontal ones.
const double widths[4] = {60, 130, 130, 161.9};

void onError(HPDF_STATUS code, HPDF_STATUS detail, void*) {
    std::fprintf(stderr, "libharu error 0x%04X (%u)\n", unsigned(code), unsigned(detail));
}

struct Row {
    std::string cells[4];
    int kind; // 0 heading, 1 record, 2 total
};

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2)
        return 2;
    const int count = argc > 2 ? std::stoi(argv[2]) : 10000;
    std::vector<Row> rows;
    rows.push_back({{"Sr.", "Receive Amount", "Withdraw Amount", "Date"}, 0});
    double receive = 0, withdraw = 0;
    char buffer[64];
    for (int i = 0; i < count; ++i) {
        // Every seventh record, starting with the first, is a withdrawal of 500; the others are
        // receipts, so i = 1 gives 101.25. The largest receipt, 1223.75, has exactly the six
        // digits that %g prints.
        const bool credit = i % 7 != 0;
        const double in = credit ? 100.0 + (i % 900) * 1.25 : 0.0, out = credit ? 0.0 : 500.0;
        receive += in;
        withdraw += out;
        Row row{{std::to_string(i + 1), "", "", "2024-05-" + std::to_string(10 + i % 20) + " 14:30:00"}, 1};
        std::snprintf(buffer, sizeof buffer, "%g", in);
        row.cells[1] = buffer;
        std::snprintf(buffer, sizeof buffer, "%g", out);
        row.cells[2] = buffer;
        rows.push_back(row);
    }
    Row total{{"TOTAL", "", "", ""}, 2};
    std::snprintf(buffer, sizeof buffer, "%.2f", receive);
    total.cells[1] = buffer;
    std::snprintf(buffer, sizeof buffer, "%.2f", withdraw);
    total.cells[2] = buffer;
    std::snprintf(buffer, sizeof buffer, "Available: %.2f", receive - withdraw);
    total.cells[3] = buffer;
    rows.push_back(total);

    HPDF_Doc pdf = HPDF_New(onError, nullptr);
    HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
    HPDF_Font regular = HPDF_GetFont(pdf, "Helvetica", "WinAnsiEncoding");
    HPDF_Font bold = HPDF_GetFont(pdf, "Helvetica-Bold", "WinAnsiEncoding");
    // Font metrics are per 1000 units of size, so this is the ascent in points. It sets the
    // baseline below the cell's top edge, for bold cells too.
    const double ascent = HPDF_Font_GetAscent(regular) * size / 1000.0;

    size_t next = 0;
    bool first = true;
    while (next < rows.size()) {
        HPDF_Page page = HPDF_AddPage(pdf);
        HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
        double top = pageHeight - margin;
        if (first) {
            HPDF_Page_BeginText(page);
            HPDF_Page_SetFontAndSize(page, bold, 22);
            HPDF_Page_TextOut(page, margin, top - 22 * 0.718, "Kivora History");
            HPDF_Page_EndText(page);
            top -= 22 * 1.2 + 10;
            first = false;
        }
        const size_t begin = next;
        // Counts the rows that still fit above the bottom margin. At 24.4 points each, the 692.11
        // points left under the title hold 28 rows and the 728.51 of a later page hold 29, so the
        // default 10002 rows take 345 pages.
        while (next < rows.size() && top - rowHeight * (next - begin + 1) >= margin)
            ++next;
        const double bottom = top - rowHeight * (next - begin);
        for (size_t i = begin; i < next; ++i)
            if (rows[i].kind != 1) {
                if (rows[i].kind == 0)
                    HPDF_Page_SetRGBFill(page, 0x1B / 255.0, 0x5E / 255.0, 0x20 / 255.0);
                else
                    HPDF_Page_SetRGBFill(page, 0xE1 / 255.0, 0xBE / 255.0, 0xE7 / 255.0);
                HPDF_Page_Rectangle(page, margin, top - rowHeight * (i - begin + 1), pageWidth - 2 * margin,
                                    rowHeight);
                // Filled at once, as libharu accepts no colour change while a path is open.
                HPDF_Page_Fill(page);
            }
        HPDF_Page_SetLineWidth(page, 0.5);
        // Runs up to and including next, because n rows need n + 1 lines.
        for (size_t i = begin; i <= next; ++i) {
            HPDF_Page_MoveTo(page, margin, top - rowHeight * (i - begin));
            HPDF_Page_LineTo(page, pageWidth - margin, top - rowHeight * (i - begin));
        }
        double x = margin;
        for (int c = 0; c <= 4; ++c) {
            HPDF_Page_MoveTo(page, x, top);
            HPDF_Page_LineTo(page, x, bottom);
            if (c < 4)
                x += widths[c];
        }
        HPDF_Page_Stroke(page);
        HPDF_Page_BeginText(page);
        for (size_t i = begin; i < next; ++i) {
            const Row& row = rows[i];
            // Text is drawn in the fill colour, which still holds the shade of the last filled
            // row, so it is set again: white on the heading, black elsewhere.
            HPDF_Page_SetRGBFill(page, row.kind == 0 ? 1 : 0, row.kind == 0 ? 1 : 0, row.kind == 0 ? 1 : 0);
            x = margin;
            for (int c = 0; c < 4; ++c) {
                HPDF_Page_SetFontAndSize(page, row.kind == 0 || (row.kind == 2 && c == 0) ? bold : regular,
                                         size);
                HPDF_Page_TextOut(page, x + pad, top - rowHeight * (i - begin) - pad - ascent,
                                  row.cells[c].c_str());
                x += widths[c];
            }
        }
        HPDF_Page_EndText(page);
    }
    const HPDF_STATUS saved = HPDF_SaveToFile(pdf, argv[1]);
    HPDF_Free(pdf);
    return saved == HPDF_OK ? 0 : 1;
}
