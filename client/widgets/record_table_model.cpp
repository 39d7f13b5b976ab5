/*
 * Presents chosen records of a shared JSON list as flat rows, and sets up the table and tree views
 * that show them. A row number goes through m_shown to a record, and the column's own function
 * turns that record into a value for the asked role; exports run the same functions. Both view
 * setups go through setUpCommon and then add what their kind of view needs.
 */
#include "widgets/record_table_model.h"

#include "widgets/row_button.h"

#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

#include <numeric>

RecordTableModel::RecordTableModel(QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_columns(std::move(columns)) {}

// m_shown holds positions in the full list: with {4, 7}, row 1 shows record 7. Both members change
// inside one reset, so a view never pairs the rows of one search with the records of another.
void RecordTableModel::setRecords(std::shared_ptr<const Json> records, QList<int> shown) {
    beginResetModel();
    m_records = std::move(records);
    m_shown = std::move(shown);
    endResetModel();
}

csv::Table RecordTableModel::exportTable(const QList<int>& columns) const {
    return exportTable(columns, m_records, m_shown);
}

csv::Table RecordTableModel::exportTable(const QList<int>& columns, std::shared_ptr<const Json> records,
                                         QList<int> shown) const {
    csv::Table table;
    QList<Column> chosen;
    // Columns are numbered anew by their place in `columns`: for {3, 1} the export's column 0 is
    // the model's column 3.
    for (int column : columns) {
        chosen << m_columns.at(column);
        table.headers << m_columns.at(column).header;
    }
    // Taken before `shown` is moved into the function below.
    table.rowCount = shown.size();
    // Holding the shared pointer keeps the records alive after setRecords lets go of them. No
    // bounds are checked here, so each entry of `shown` must be a position in `records`.
    table.text = [chosen, records = std::move(records), shown = std::move(shown)](qsizetype row, int column) {
        const Json& record = (*records)[size_t(shown[row])];
        const Column& each = chosen[column];
        QVariant value = each.data(record, ExportRole);
        if (!value.isValid())
            value = each.data(record, Qt::DisplayRole);
        return value.toString();
    };
    return table;
}

// A row out of range gives an empty Json instead of failing, as recordIndex turns an unknown row
// into -1. Otherwise the reference points into the shared list, so do not keep it past the next
// setRecords.
const Json& RecordTableModel::record(int row) const {
    static const Json none;
    const int index = recordIndex(row);
    if (!m_records || !m_records->is_array() || index < 0 || index >= int(m_records->size()))
        return none;
    return (*m_records)[size_t(index)];
}

QModelIndex RecordTableModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= m_shown.size() || column < 0 || column >= m_columns.size())
        return {};
    return createIndex(row, column);
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this || index.row() >= m_shown.size() ||
        index.column() >= m_columns.size())
        return Qt::NoItemFlags;
    // ItemNeverHasChildren spares a tree view from asking each row for children.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

int RecordTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_shown.size());
}

int RecordTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= m_columns.size())
        return {};
    // The row is left to record, which answers a bad one with the empty Json, so column functions
    // must accept that too.
    return m_columns[index.column()].data(record(index.row()), role);
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns[section].header;
    return QAbstractTableModel::headerData(section, orientation, role);
}

QList<int> allIndices(const Json& records) {
    QList<int> indices(records.is_array() ? qsizetype(records.size()) : 0);
    std::iota(indices.begin(), indices.end(), 0);
    return indices;
}

namespace {

void setUpCommon(QAbstractItemView* view, QHeaderView* header, RecordTableModel* model,
                 const RecordView& setUp) {
    view->setModel(model);
    // The view does not take the delegate over, so its owner must keep it alive as long as the
    // view uses it.
    if (setUp.actions)
        view->setItemDelegateForColumn(setUp.actionColumn, setUp.actions);
    view->setAccessibleName(setUp.name);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control, as it does everywhere else; the arrow keys move
    // within it. Tab from cell to cell would hold the keyboard for every cell of every row.
    view->setTabKeyNavigation(false);
    view->setMouseTracking(true);
    view->setAlternatingRowColors(true);
    header->setSectionResizeMode(QHeaderView::Stretch);
    if (setUp.minimumColumnWidth >= 0)
        header->setMinimumSectionSize(setUp.minimumColumnWidth);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    rowbutton::exposeButtons(view);
}

} // namespace

void setUpRecordView(QTableView* view, RecordTableModel* model, const RecordView& setUp, int rowHeight) {
    setUpCommon(view, view->horizontalHeader(), model, setUp);
    view->setShowGrid(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(rowHeight);
    view->setProperty("role", QStringLiteral("records"));
}

// Call this after setUpRecordView, whose setModel puts the records model on the header too. The
// new model copies the columns as they are now and belongs to the view.
void keepHeadingsThroughSearches(QTableView* view, const RecordTableModel* model) {
    view->horizontalHeader()->setModel(new RecordTableModel(model->columns(), view));
}

void setUpRecordView(QTreeView* view, RecordTableModel* model, const RecordView& setUp) {
    setUpCommon(view, view->header(), model, setUp);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    // One row is measured for all, which holds only while every row needs the same height.
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->header()->setStretchLastSection(false);
}
