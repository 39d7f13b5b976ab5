/*
 * Turns a table into comma-separated text, either whole in memory through encode() or in batches
 * to disk through Writer. Both routes build their lines with appendRow(), which asks the table for
 * one text at a time and escapes it with cell(). A Writer is opened first, fed with writeRows()
 * until finished(), then committed. A failure or a cancel closes its file, so later writeRows()
 * and commit() calls return false.
 */
#include "core/csv.h"

namespace csv {

namespace {

const QByteArray byteOrderMark("\xEF\xBB\xBF");

// Row -1 stands for the headers, whose count sets the width of every line.
void appendRow(QString& out, const Table& table, qsizetype row) {
    const int columns = int(table.headers.size());
    for (int column = 0; column < columns; ++column) {
        if (column)
            out += QLatin1Char(',');
        out += cell(row < 0 ? table.headers.at(column) : table.text(row, column));
    }
    out += QLatin1String("\r\n");
}

} // namespace

Table rowsOf(QStringList headers, QList<QStringList> rows) {
    Table table;
    table.headers = std::move(headers);
    table.rowCount = rows.size();
    // value() gives empty text where a row is shorter than the headers; the row index itself must
    // be below rowCount.
    table.text = [rows = std::move(rows)](qsizetype row, int column) { return rows[row].value(column); };
    return table;
}

QString withoutRupee(const QString& shown) {
    static const QString rupee = QStringLiteral("₹");
    return shown.startsWith(rupee) ? shown.mid(rupee.size()).trimmed() : shown;
}

// Each part moves the same index on, and the text passes only if nothing is left over: "-12.50"
// stops at 1, 3, 4 and 6, its size. "5.", ".5" and "1,250" fail.
bool isPlainNumber(QStringView text) {
    qsizetype i = 0;
    const qsizetype size = text.size();
    if (i < size && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    const auto digits = [&] {
        const qsizetype start = i;
        while (i < size && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        return i > start;
    };
    if (!digits())
        return false;
    if (i < size && text[i] == u'.') {
        ++i;
        if (!digits())
            return false;
    }
    return i == size;
}

QString cell(const QString& text) {
    QString value = text;
    // Done before the quoting check so that the apostrophe ends up inside the quotes: =A1,B1
    // becomes "'=A1,B1". Plain numbers are exempt, so -5 stays a number.
    if (!value.isEmpty() && !isPlainNumber(value)) {
        const QChar first = value.front();
        if (first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' ||
            first == u'\r')
            value.prepend(QLatin1Char('\''));
    }
    bool quote = false;
    for (const QChar c : std::as_const(value))
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n') {
            quote = true;
            break;
        }
    if (!quote)
        return value;
    value.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + value + QLatin1Char('"');
}

QByteArray encode(const Table& table) {
    QString text;
    appendRow(text, table, -1);
    for (qsizetype row = 0; row < table.rowCount; ++row)
        appendRow(text, table, row);
    return byteOrderMark + text.toUtf8();
}

QString fileName(const QString& stem, QDate day) {
    return stem + QLatin1Char('-') + day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".csv");
}

Writer::Writer(Table table, const QString& path)
    : m_table(std::move(table))
    , m_file(path) {}

Writer::~Writer() {
    discard();
}

bool Writer::open() {
    // Never straight into the target: a failure half way must not leave a truncated file behind.
    m_file.setDirectWriteFallback(false);
    if (!m_file.open(QIODevice::WriteOnly)) {
        fail();
        return false;
    }
    QString header;
    appendRow(header, m_table, -1);
    QByteArray bytes = byteOrderMark + header.toUtf8();
    return flush(bytes);
}

bool Writer::writeRows(qsizetype count) {
    if (!m_file.isOpen())
        return false;
    QString text;
    // With 250 rows and a count of 100, the calls end at 100, 200 and 250; a further call writes
    // nothing and succeeds.
    const qsizetype end = std::min(m_table.rowCount, m_next + count);
    for (; m_next < end; ++m_next)
        appendRow(text, m_table, m_next);
    QByteArray bytes = text.toUtf8();
    return flush(bytes);
}

// Rows are not counted here, so the caller checks finished() first.
bool Writer::commit() {
    if (!m_file.isOpen())
        return false;
    if (!m_file.commit()) {
        fail();
        return false;
    }
    return true;
}

void Writer::cancel() {
    discard();
}

void Writer::discard() {
    // A cancelled save file still holds its temporary file until it is committed (which then
    // removes it) or destroyed.
    if (m_file.isOpen()) {
        m_file.cancelWriting();
        m_file.commit();
    }
}

bool Writer::flush(QByteArray& bytes) {
    if (m_file.write(bytes) != bytes.size()) {
        fail();
        return false;
    }
    return true;
}

void Writer::fail() {
    // Copied first, because discard() works on the same file and may change its error.
    m_error = m_file.errorString();
    discard();
}

} // namespace csv
