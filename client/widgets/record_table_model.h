#pragma once

#include "core/json.h"

#include <QAbstractTableModel>
#include <QList>

#include <functional>
#include <memory>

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

    const Json& record(int row) const;
    int recordIndex(int row) const { return m_shown.value(row, -1); }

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
