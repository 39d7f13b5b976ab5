/*
 * Declares a party's points wallet screen as a state object and the widget that shows it.
 * AdminAmountState keeps the records, the loading flag and the two report flags, and works the
 * totals out from the records on demand instead of storing them. Its requests are declared as
 * coroutines, and changed() is its signal to listeners. AdminAmount reaches the state through a
 * pointer and has separate builders for its warning, summary, empty and table parts.
 */
#pragma once

#include "api.h"
#include "core/json.h"
#include "core/points_statement.h"
#include "core/width_class.h"

#include <QObject>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <array>
#include <memory>
#include <optional>

class AppContext;
class PullToRefresh;
class QLabel;
class QTableView;
class QToolButton;
class QVBoxLayout;
class RecordTableModel;
class Scaffold;

// The warning the wallet shows for an available balance, from the half-open ranges of the limits.
struct LimitWarning {
    enum class Level { ApproachingGeneral, GeneralReached, ApproachingPremium, Critical };
    Level level;
    QString title;
    QString text;
};

class AdminAmountState : public QObject {
    Q_OBJECT
public:
    // The thresholds rise in order and leave a band of 5000 below each limit: 20000 to 25000, and
    // 45000 to 50000.
    static constexpr double generalApproach = 20000;
    static constexpr double generalLimit = 25000;
    static constexpr double premiumApproach = 45000;
    static constexpr double premiumLimit = 50000;

    explicit AdminAmountState(AppContext& context, QObject* parent = nullptr);

    bool loading() const { return m_loading; }
    const std::shared_ptr<const Json>& records() const { return m_records; }
    // Like totals(), this dereferences m_records without a check, so the pointer must hold a list
    // before either is called.
    bool empty() const { return m_records->empty(); }
    WalletTotals totals() const { return WalletTotals::of(*m_records); }
    bool generalReported() const { return m_generalReported; }
    bool premiumReported() const { return m_premiumReported; }

    static std::optional<LimitWarning> warningFor(double available);
    static QString formatDateTime(const QString& text);

    void loadUserId();
    QCoro::Task<> fetchAdminWalletHistory();
    QCoro::Task<> autoWithdraw50(double available);
    QCoro::Task<> autoWithdraw25(double available);
    QCoro::Task<> _refreshData();
    // The statement of the list as it stands, handed to the print service as "Document".
    QCoro::Task<> downloadPDF();

Q_SIGNALS:
    void changed();

private:
    // Takes both arguments by value: the coroutine's frame then owns the request and the prefix,
    // and neither can dangle while it is suspended.
    QCoro::Task<> reportLimit(QCoro::Task<ApiReply> request, QString prefix);

    AppContext& m_context;
    QString m_partyId = QStringLiteral("0");
    bool m_loading = true;
    std::shared_ptr<const Json> m_records;
    // One report per limit for each opening of the screen.
    bool m_generalReported = false;
    bool m_premiumReported = false;
};

// "Kivora Points": the party's wallet with the scheme, its totals, limit warnings and statement.
class AdminAmount : public QWidget {
    Q_OBJECT
public:
    explicit AdminAmount(AppContext& context, QWidget* parent = nullptr);

    AdminAmountState& state() const { return *m_state; }
    PullToRefresh& refresher() const;
    QTableView& table() const { return *m_table; }

private:
    void applyWidthClass(WidthClass widthClass);
    QWidget* _buildWarningMessages();
    QWidget* _buildSummaryPanel();
    void showWarning(double available);
    void showTotals(const WalletTotals& totals);
    QWidget* _buildEmptyState();
    QWidget* _buildTableCard();
    void render();

    AppContext& m_context;
    AdminAmountState* m_state;
    Scaffold* m_scaffold;
    QWidget* m_empty;
    QWidget* m_filled;
    QVBoxLayout* m_filledLayout;
    // Members are initialised in declaration order, so these pointers become null before m_warning
    // gets its value. Declared after it, they would wipe whatever a builder called in the
    // initialiser list had stored in them. The same holds for m_totals and m_summary.
    QLabel* m_warningIcon = nullptr;
    QLabel* m_warningTitle = nullptr;
    QLabel* m_warningText = nullptr;
    QWidget* m_warning;
    struct TotalLabel {
        QLabel* value = nullptr;
        QString caption;
    };
    std::array<TotalLabel, 3> m_totals; // receive, withdraw, available
    QWidget* m_summary;
    RecordTableModel* m_model;
    QTableView* m_table;
    QToolButton* m_pdfButton;
};
