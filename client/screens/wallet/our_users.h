#pragma once

#include "core/json.h"
#include "core/search_index.h"
#include "widgets/record_list_body.h"
#include "widgets/row_button.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStyledItemDelegate>

#include <QCoroTask>

#include <memory>

class AppContext;
class SessionStore;
class Api;
class PullToRefresh;
class QVBoxLayout;
class RecordTableModel;
class Scaffold;

class Our_UsersState : public QObject {
    Q_OBJECT
public:
    Our_UsersState(Api& api, SessionStore& session, QObject* parent = nullptr);

    bool loading() const { return m_loading; }
    const std::shared_ptr<const Json>& users() const { return m_users; }
    // Indices into users() of the customers shown, in the list's order.
    const QList<int>& shown() const { return m_shown; }
    const QString& searchText() const { return m_search; }

    void loadUserId();
    QCoro::Task<> fetchUsers();
    // Name contains the text ignoring case, or mobile contains it as typed; empty text shows all.
    void filterUsers(const QString& text);

Q_SIGNALS:
    void changed();

private:
    void index();

    Api& m_api;
    SessionStore& m_session;
    QString m_partyId;
    bool m_loading = true;
    std::shared_ptr<const Json> m_users;
    SearchIndex m_index; // names ignoring case, mobiles as typed
    QList<int> m_shown;
    QString m_search;
};

// The compact layout's customer card, painted for any number of rows: avatar, name and mobile;
// expanded, the three amounts beside the coin and a "Purchase" button.
class CustomerCardDelegate : public CardButtonDelegate {
    Q_OBJECT
public:
    explicit CustomerCardDelegate(QObject* parent = nullptr);

    bool expanded(int record) const { return m_expanded.contains(record); }
    void toggle(const QModelIndex& index);
    bool expandable(const QModelIndex&) const override { return true; }
    bool isExpanded(const QModelIndex& index) const override;
    void toggleExpanded(const QModelIndex& index) override { toggle(index); }
    QRect purchaseButtonRect(const QRect& item) const;
    QRect buttonRect(const QRect& item) const override { return purchaseButtonRect(item); }
    // Only an open card shows its "Purchase" button.
    bool hasButton(const QModelIndex& index) const override;
    QString buttonName(const QModelIndex& index) const override;
    void press(const QModelIndex& index) override { Q_EMIT purchaseRequested(index.row()); }
    // The open card's "Purchase", "Receive" and "Available" amounts: read as numbers, two decimals.
    static QStringList amountTexts(const Json& record);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

Q_SIGNALS:
    void purchaseRequested(int row);

private:
    QSet<int> m_expanded; // record indices, so a search keeps what was open
};

// "Customer Wallet": the party's customers with their points, found by name or mobile.
class Our_Users : public QWidget {
    Q_OBJECT
public:
    explicit Our_Users(AppContext& context, QWidget* parent = nullptr);

    Our_UsersState& state() const { return *m_state; }
    PullToRefresh& refresher() const;
    QListView& list() const { return *m_list->cards(); }
    QTableView& table() const { return *m_list->table(); }
    CustomerCardDelegate& cards() const { return *m_cards; }

    void _goToPurchase(const Json& record);

private:
    void applyWidthClass();
    void render();

    AppContext& m_context;
    Our_UsersState* m_state;
    Scaffold* m_scaffold;
    QVBoxLayout* m_column;
    RecordListBody* m_list;
    CustomerCardDelegate* m_cards;
    RecordTableModel* m_listModel;
    RecordTableModel* m_tableModel;
};
