#pragma once

#include "core/csv.h"
#include "core/json.h"
#include "core/search_index.h"
#include "widgets/responsive_page.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <QCoroTask>

#include <memory>

class AppContext;
class PullToRefresh;
class QLabel;
class QListView;
class QStackedWidget;
class QTableView;
class QToolButton;
class QVBoxLayout;
class RecordTableModel;
class Scaffold;
class SearchField;

// The scheme's registered customers and the search over their names and mobile numbers, ignoring case.
// An empty search shows no one.
class AllUserState : public QObject {
    Q_OBJECT
public:
    explicit AllUserState(AppContext& context, QObject* parent = nullptr);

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
    AppContext& m_context;
    bool m_loading = true;
    QString m_query;
    std::shared_ptr<const Json> m_users = std::make_shared<const Json>(Json::array());
    SearchIndex m_index{SearchIndex::EmptyQuery::MatchesNone};
    QList<int> m_matches;
};

// Customer list of the manual sale: search, then "Add" opens the purchase form for a customer.
class AllUser : public ResponsivePage {
    Q_OBJECT
public:
    explicit AllUser(AppContext& context, QWidget* parent = nullptr);

    AllUserState& state() { return *m_state; }
    QListView* cards() const { return m_cards; }
    QTableView* table() const { return m_table; }
    SearchField* searchField() const { return m_search; }

protected:
    void applyWidthClass(WidthClass widthClass) override;

private:
    void render();
    void _goToPurchase(int row);
    csv::Table shownTable() const;

    AppContext& m_context;
    AllUserState* m_state;
    Scaffold* m_scaffold;
    RecordTableModel* m_model;
    QWidget* m_header;
    QLabel* m_title;
    QToolButton* m_export = nullptr;
    QToolButton* m_print = nullptr;
    SearchField* m_search;
    QVBoxLayout* m_column = nullptr;
    QStackedWidget* m_body;
    QWidget* m_spinner;
    QLabel* m_hint;
    QLabel* m_empty;
    PullToRefresh* m_refresh;
    QListView* m_cards;
    QTableView* m_table;
};
