#pragma once

#include "core/csv.h"
#include "core/json.h"

#include <QAbstractTableModel>
#include <QList>

#include <functional>
#include <memory>

class QAbstractItemDelegate;
class QTableView;
class QTreeView;

// Backend records (a decoded JSON list) as rows for a view. The screen's state keeps the full list
// and works out which records to show; the model shows those, by index, with a single reset, so a
// search over 100,000 records never touches a widget per row.
class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString header;
        // The cell's value for a role (Qt::DisplayRole, Qt::ForegroundRole, ...); null QVariant for none.
        std::function<QVariant(const Json& record, int role)> data;
    };

    explicit RecordTableModel(QList<Column> columns, QObject* parent = nullptr);

    // The records and the indices of those to show, in order.
    void setRecords(std::shared_ptr<const Json> records, QList<int> shown);

    // The role a column answers with its cell as a file export writes it (an amount without the
    // rupee sign); a column without it is exported as it shows.
    static constexpr int ExportRole = Qt::UserRole + 64;

    // The shown rows of `columns`, headers and texts, as a snapshot that a later search or reload
    // does not change.
    csv::Table exportTable(const QList<int>& columns) const;
    // The same for records this model does not hold (a page whose other layout shows them).
    csv::Table exportTable(const QList<int>& columns, std::shared_ptr<const Json> records,
                           QList<int> shown) const;

    const QList<Column>& columns() const { return m_columns; }
    const Json& record(int row) const;
    int recordIndex(int row) const { return m_shown.value(row, -1); }

    // Without the base class's range checks through virtual calls: after each reset a tree view asks
    // for the index and flags of every row it lays out, 100,000 of them after a search that finds all.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<Column> m_columns;
    std::shared_ptr<const Json> m_records;
    QList<int> m_shown;
};

// Every index of a JSON list, for "show them all".
QList<int> allIndices(const Json& records);

// The wide layouts' record views, set up one way: no selection (a row acts through its buttons), the
// pointer tracked for those buttons, alternating rows, columns sharing the width with their titles on
// the left, nothing editable, and the buttons on the accessibility bus.
struct RecordView {
    QString name;                // what assistive technology calls the view
    int minimumColumnWidth = -1; // -1: the header's own minimum
    int actionColumn = -1;       // the column whose cells hold buttons, drawn by `actions`
    QAbstractItemDelegate* actions = nullptr;
};

// A table with the application's "records" look, each row `rowHeight` high, without grid or row header.
void setUpRecordView(QTableView* view, RecordTableModel* model, const RecordView& setUp, int rowHeight);
// The table's headings read from a model of their own with the same columns and no records: each
// search resets the records, and a heading reset with them would be measured and painted anew.
void keepHeadingsThroughSearches(QTableView* view, const RecordTableModel* model);
// A flat tree of uniform rows, high as the model's size hint: after a search it lays out no header
// per row, so it suits the longest lists.
void setUpRecordView(QTreeView* view, RecordTableModel* model, const RecordView& setUp);
