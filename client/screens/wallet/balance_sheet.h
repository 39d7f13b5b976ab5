/*
 * Declares the balance sheet screen: a state object that gathers nine figures from three requests,
 * and a widget that shows them. The widget listens to changed() and reads loading() and figures()
 * when it fires, so the figures travel one way, from the state to the labels.
 */
#pragma once

#include "core/width_class.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QWidget>

#include <QCoroTask>

class AppContext;
class SessionStore;
class Api;
class HeadlineCard;
class PullToRefresh;
class QLabel;
class Scaffold;

// The nine figures of the balance sheet, 0 until an answer supplies them.
struct BalanceFigures {
    double totalSales = 0;
    double walletReceived = 0;
    double walletGiven = 0;
    qint64 totalMembers = 0;
    double totalPurchase = 0;
    double totalReceiveAmount = 0;
    double memberPoints = 0;
    double withdrawPoints = 0;
    double availablePoints = 0;
};

class BalanceSheetState : public QObject {
    Q_OBJECT
public:
    // Keeps references to both arguments, so they must outlive this object.
    BalanceSheetState(Api& api, SessionStore& session, QObject* parent = nullptr);

    bool loading() const { return m_loading; }
    const BalanceFigures& figures() const { return m_figures; }

    // Starts the three loads together and redraws once, when the last of them has ended.
    QCoro::Task<> loadUserId();
    // Each of the three fetches writes its own fields of m_figures and emits nothing; a caller
    // that runs one alone gets no redraw from it.
    QCoro::Task<> fetchFullSummary();
    QCoro::Task<> fetchFranchiseWalletSummary();
    QCoro::Task<> fetchTotalSales();

Q_SIGNALS:
    void changed();

private:
    Api& m_api;
    SessionStore& m_session;
    // Replaced in loadUserId() before the requests that use it are started.
    QString m_partyId = QStringLiteral("0");
    bool m_loading = true;
    BalanceFigures m_figures;
};

class BalanceSheet : public QWidget {
    Q_OBJECT
public:
    explicit BalanceSheet(AppContext& context, QWidget* parent = nullptr);

    BalanceSheetState& state() const { return *m_state; }
    PullToRefresh& refresher() const;

private:
    void applyWidthClass(WidthClass widthClass);
    QWidget* _buildWalletCard(const QString& key, const QString& title, const QString& icon,
                              const QColor& colour);
    QWidget* _buildAnalyticsPanel();
    void render();

    BalanceSheetState* m_state;
    Scaffold* m_scaffold;
    HeadlineCard* m_salesCard;
    // The keys are "received" and "given" for the wallet cards and "analytics." plus the English
    // row label for the panel, such as "analytics.Member Points". The labels belong to their
    // cards, not to this hash.
    QHash<QString, QLabel*> m_values; // by figure label
};
