#pragma once

#include <QByteArray>
#include <QDate>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// What a list shows, written as a spreadsheet file: RFC 4180 with CRLF line ends, UTF-8 behind a
// byte-order mark (spreadsheet programs on Windows otherwise read non-ASCII names as Latin-1), and
// no cell that a spreadsheet would run as a formula.
namespace csv {

// A snapshot of the rows to write. `text` must stay valid while a long export runs across turns of
// the event loop, so it captures its data by value (shared pointers), never the live screen.
struct Table {
    QStringList headers;
    qsizetype rowCount = 0;
    std::function<QString(qsizetype row, int column)> text;
};

// A table of texts already worked out (a page of figure cards: one row, a caption per column).
Table rowsOf(QStringList headers, QList<QStringList> rows);
// A shown amount as a file holds it: "₹ 1250.00" becomes "1250.00"; other texts stay as they are.
QString withoutRupee(const QString& shown);

// An optional sign, digits, an optional decimal part: written as it is, even with a leading minus.
bool isPlainNumber(QStringView text);
// One cell as it goes into the file: a text that a spreadsheet would read as a formula gets a
// leading apostrophe, and a cell holding a comma, a quote or a line break is quoted.
QString cell(const QString& text);
// Header and rows, as the file's bytes (mark included); for small tables and tests.
QByteArray encode(const Table& table);

// "sales-history-2026-12-15.csv"
QString fileName(const QString& stem, QDate day);

// Writes a table to a file in steps, so a long export can show progress and be cancelled between
// them. The file appears only when every row is written and commit() succeeds; a failure or a cancel
// leaves whatever was there before (or nothing) in place.
class Writer {
public:
    Writer(Table table, const QString& path);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Opens the file and writes the mark and the header row.
    bool open();
    // Writes up to `count` further rows. False on a write error.
    bool writeRows(qsizetype count);
    bool finished() const { return m_next >= m_table.rowCount; }
    qsizetype written() const { return m_next; }
    qsizetype rowCount() const { return m_table.rowCount; }
    // Puts the finished file in place.
    bool commit();
    // Drops the half-written file.
    void cancel();
    // What went wrong, in words for the user.
    QString errorString() const { return m_error; }

private:
    bool flush(QByteArray& bytes);
    void fail();
    void discard();

    Table m_table;
    QSaveFile m_file;
    qsizetype m_next = 0;
    QString m_error;
};

} // namespace csv
