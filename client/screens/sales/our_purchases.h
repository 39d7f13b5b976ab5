#pragma once

#include "api.h"
#include "core/csv.h"
#include "core/search_index.h"
#include "widgets/record_list_body.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <QCoroTask>

#include <memory>

class AppContext;
class QLabel;
class QVBoxLayout;
class RecordTableModel;
class Scaffold;

// The party's sales as the backend sent them, the search by bill number, and deletion.
class OurPurchaseState : public QObject {
    Q_OBJECT
public:
    explicit OurPurchaseState(AppContext& context, QObject* parent = nullptr);

    const QString& partyId() const { return m_partyId; }
    bool loading() const { return m_loading; }
    double totalSales() const { return m_totalSales; }
    const std::shared_ptr<const Json>& records() const { return m_records; }
    // Indices into records() of the shown list, in order.
    const QList<int>& shown() const { return m_shown; }
    const QString& query() const { return m_query; }

    void getUserId();
    QCoro::Task<> fetchFranchiseHistory();
    // Takes a history answer as the lists and the total (what a fetch does with the answer).
    void applyHistory(ApiReply reply);
    void searchBill(const QString& text);
    QCoro::Task<> confirmDelete(int index);
    QCoro::Task<> deletePurchase(QString id);

    static QString formatDateTime(const QString& text);

Q_SIGNALS:
    void changed();
    void recordsChanged();

private:
    void setRecords(Json records);

    AppContext& m_context;
    QString m_partyId;
    bool m_loading = true;
    double m_totalSales = 0;
    std::shared_ptr<const Json> m_records = std::make_shared<const Json>(Json::array());
    SearchIndex m_index; // bill numbers, by record
    QList<int> m_shown;
    QString m_query;
};

// Sales history: summary, search by bill number, table (wide) or cards (compact), delete.
class OurPurchase : public QWidget {
    Q_OBJECT
public:
    explicit OurPurchase(AppContext& context, QWidget* parent = nullptr);

    OurPurchaseState& state() { return *m_state; }
    QTableView* table() const { return m_list->table(); }
    QListView* cards() const { return m_list->cards(); }
    SearchField* searchField() const { return m_list->searchField(); }

private:
    QWidget* _buildSummaryCard();
    void applyWidthClass();
    void render();
    csv::Table shownTable() const;

    AppContext& m_context;
    OurPurchaseState* m_state;
    Scaffold* m_scaffold;
    RecordTableModel* m_model;
    QVBoxLayout* m_column;
    QWidget* m_summary;
    QLabel* m_total;
    RecordListBody* m_list;
};
