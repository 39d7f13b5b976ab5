/*
 * Declares a page of offers and the state behind it. The state fetches the list and signals
 * changed; the page reads loading and offers in answer and draws them. The state keeps a reference
 * to the Api, which must outlive it.
 */
#pragma once

#include "core/json.h"
#include "core/notice.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

class AppContext;
class Api;
class PullToRefresh;
class OfferCardList;
class Scaffold;

class PartyOfferState : public QObject {
    Q_OBJECT
public:
    explicit PartyOfferState(Api& api, QObject* parent = nullptr);

    bool loading() const { return m_loading; }
    const QList<Json>& offers() const { return m_offers; }

    QCoro::Task<> fetchOffers();
    // "05-03-2025" for "2025-03-05" or "2025-03-05 14:20:00"; "-" for nothing; other text as it is.
    static QString _formatDate(const QString& text);

Q_SIGNALS:
    // What the user is told.
    void told(const Notice& notice);
    void changed();

private:
    Api& m_api;
    // True before the first fetch, so a new page opens with the spinner.
    bool m_loading = true;
    // Keeps its last good content when a later fetch fails.
    QList<Json> m_offers;
};

// "Kivora Offer": the scheme's own offers to every party, read-only.
class KivoraOffer : public QWidget {
    Q_OBJECT
public:
    explicit KivoraOffer(AppContext& context, QWidget* parent = nullptr);

    PartyOfferState& state() const { return *m_state; }
    PullToRefresh& refresher() const;

    void copyToClipboard(const QString& text);

private:
    QWidget* buildCard(const Json& record);
    void render();

    AppContext& m_context;
    PartyOfferState* m_state;
    Scaffold* m_scaffold;
    OfferCardList* m_cards;
};
