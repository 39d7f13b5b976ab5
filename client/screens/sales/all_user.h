#pragma once

#include "core/csv.h"
#include "core/json.h"
#include "core/search_index.h"
#include "widgets/record_list_body.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <QCoroTask>

#include <memory>

class AppContext;
class Api;
class RecordTableModel;
class QVBoxLayout;
class Scaffold;

// The scheme's registered customers and the search over their names and mobile numbers, ignoring case.
// An empty search shows no one.
class AllUserState : public QObject {
    Q_OBJECT
public:
    explicit AllUserState(Api& api, QObject* parent = nullptr);

    bool loading() const { return m_loading; }
    const QString& query() const { return m_query; }
    const std::shared_ptr<const Json>& users() const { return m_users; }
    const QList<int>& matches() const { return m_matches; }

    QCoro::Task<> fetchUsers();
    void onSearch(const QString& text);
    // Takes a list answer as the full customer list (what fetchUsers does with a successful answer).
    void applyUsers(Json data);

Q_SIGNALS:
    void changed();
    // The match list was worked out again (one model reset).
    void matchesChanged();

private:
    Api& m_api;
    bool m_loading = true;
    QString m_query;
    std::shared_ptr<const Json> m_users = std::make_shared<const Json>(Json::array());
    SearchIndex m_index{SearchIndex::EmptyQuery::MatchesNone};
    QList<int> m_matches;
};

// Customer list of the manual sale: search, then "Add" opens the purchase form for a customer.
class AllUser : public QWidget {
    Q_OBJECT
public:
    explicit AllUser(AppContext& context, QWidget* parent = nullptr);

    AllUserState& state() { return *m_state; }
    QListView* cards() const { return m_list->cards(); }
    QTableView* table() const { return m_list->table(); }
    SearchField* searchField() const { return m_list->searchField(); }

private:
    void applyWidthClass();
    void render();
    void _goToPurchase(int row);
    csv::Table shownTable() const;

    AppContext& m_context;
    AllUserState* m_state;
    Scaffold* m_scaffold;
    RecordTableModel* m_model;
    QVBoxLayout* m_column;
    RecordListBody* m_list;
};
