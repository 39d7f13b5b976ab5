#pragma once

#include "core/json.h"
#include "core/notice.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

class AppContext;
class SessionStore;
class Api;
class PullToRefresh;
class QPushButton;
class QToolButton;
class OfferCardList;
class Scaffold;

class FranchiseOfferState : public QObject {
    Q_OBJECT
public:
    FranchiseOfferState(Api& api, SessionStore& session, QObject* parent = nullptr);

    QString partyId() const { return m_partyId; }
    bool loading() const { return m_loading; }
    const QList<Json>& offers() const { return m_offers; }

    void getUserId();
    QCoro::Task<> fetchOffers(QString partyId);
    QCoro::Task<> _refreshData();
    // Reloads unless no party is known.
    void reload();
    QCoro::Task<> deleteOffer(QString id);

    // The offer's video address through the Api's address rule, or empty text when it has none.
    static QString _getVideoUrl(const Json& record, const Api& api);
    // "Upcoming", "Active", "Expired" or "Unknown" at `now`; an offer stays active for a whole day
    // after its end date began.
    static QString _getOfferStatus(const QString& start, const QString& end, const QDateTime& now);
    static QColor _getStatusColor(const QString& status);

Q_SIGNALS:
    // What the user is told.
    void told(const Notice& notice);
    void changed();

private:
    Api& m_api;
    SessionStore& m_session;
    QString m_partyId;
    bool m_loading = true;
    QList<Json> m_offers;
};

// "Active Offer": the party's own offers as cards, with delete and the way to create one.
class FranchiseOffer : public QWidget {
    Q_OBJECT
public:
    explicit FranchiseOffer(AppContext& context, QWidget* parent = nullptr);

    FranchiseOfferState& state() const { return *m_state; }
    PullToRefresh& refresher() const;
    QToolButton& floatingButton() const { return *m_fab; }

    QCoro::Task<> confirmDelete(QString id, QString title);
    // Opens the creation screen; with `reloadAfter`, the list is loaded again when it closes.
    void openCreate(bool reloadAfter);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildCard(const Json& record);
    QWidget* buildEmpty();
    void render();
    void applyWidth();
    void fitEmpty();
    void copyToClipboard(const QString& text);

    AppContext& m_context;
    FranchiseOfferState* m_state;
    Scaffold* m_scaffold;
    QWidget* m_header;
    QWidget* m_empty;
    QPushButton* m_emptyCreate;
    OfferCardList* m_cards;
    QToolButton* m_fab;
};
