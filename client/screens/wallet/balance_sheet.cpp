/*
 * Loads a party's sales, wallet and member figures and shows them as a headline card, two wallet
 * cards and a panel of six rows. BalanceSheetState runs three requests side by side, each filling
 * its own part of one BalanceFigures, and emits changed() once when all have ended.
 * BalanceSheet::render() then writes the figures into labels that the builders registered in
 * m_values under fixed keys. The CSV export reads those same labels back, so the keys used by the
 * builders, render() and the export have to agree.
 */
#include "screens/wallet/balance_sheet.h"

#include "app_context.h"
#include "core/format.h"
#include "core/log.h"
#include "requests/sales_requests.h"
#include "requests/wallet_requests.h"
#include "shell/destinations.h"
#include "shell/list_export.h"
#include "shell/scaffold.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/card.h"
#include "widgets/figures.h"
#include "widgets/pull_refresh.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>

namespace {

QString rupees(const QString& amount) {
    return QStringLiteral("₹ ") + amount;
}

QString decimal(double value) {
    return format::shortestDecimal(value, true);
}

} // namespace

// Sends nothing yet: the owner connects to changed() first and then calls loadUserId().
BalanceSheetState::BalanceSheetState(Api& api, SessionStore& session, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_session(session) {}

// Runs for the first load and again for each refresh, and reads the party from the session each
// time, with "0" standing in when the session has none. A request that fails still ends its task,
// so the screen leaves its loading state even when all three fail.
QCoro::Task<> BalanceSheetState::loadUserId() {
    m_partyId = m_session.partyId().value_or(QStringLiteral("0"));
    QPointer self(this);
    // Started before any is awaited, so the three requests are on the wire together.
    QCoro::Task<> summary = fetchFullSummary();
    // A QCoro task starts running when it is called, not when it is awaited. Writing co_await on
    // these three calls would send them one after another.
    QCoro::Task<> wallet = fetchFranchiseWalletSummary();
    QCoro::Task<> sales = fetchTotalSales();
    // The awaits merely collect the results, so the total wait is that of the slowest request:
    // answers after 1, 3 and 2 seconds give one redraw after 3.
    co_await summary;
    co_await wallet;
    co_await sales;
    // The screen may have been closed during the wait, which destroys this object as its child. No
    // member may be touched before this test.
    if (!self)
        co_return;
    // Nothing sets the flag back to true, so the loading view belongs to the first load and a
    // refresh leaves the old figures in place.
    m_loading = false;
    Q_EMIT changed();
}

// Fills the six analytics figures. An early return leaves them as they were: 0 on the first load,
// the previous answer's values on a refresh.
QCoro::Task<> BalanceSheetState::fetchFullSummary() {
    QPointer self(this);
    const ApiReply reply = co_await requests::wallet::balanceSheetSummary(m_api, m_partyId);
    if (!self)
        co_return;
    if (reply.failed()) {
        logLine(QStringLiteral("Error fetching balance sheet summary: ") + reply.error);
        co_return;
    }
    // An answer that arrived but does not report success is dropped without a log line, unlike a
    // failed request.
    if (!reply.success())
        co_return;
    const Json& summary = json::at(reply.json, "summary");
    const Json& members = json::at(summary, "total_members");
    if (!members.is_null() && !members.is_number_integer()) {
        // The member count is read first; a count that is not a whole JSON number spoils the answer.
        logLine(
            QStringLiteral("Error fetching balance sheet summary: \"total_members\" is not an integer: ") +
            json::text(members));
        // Returns before the first assignment, so a bad count such as 12.5 or "12" leaves all six
        // figures untouched instead of mixing old and new ones.
        co_return;
    }
    // The unsigned case is tested first because an unsigned JSON number also counts as an integer.
    // A value beyond the qint64 range is capped: 10000000000000000000 becomes 9223372036854775807
    // instead of wrapping to a negative count. Negative numbers take the second branch, and a null
    // count becomes 0.
    m_figures.totalMembers = members.is_number_unsigned()
                                 ? qint64(std::min<quint64>(members.get<quint64>(), quint64(INT64_MAX)))
                             : members.is_number_integer() ? members.get<qint64>()
                                                           : 0;
    m_figures.totalPurchase = json::number(json::at(summary, "total_purchase_amount"));
    m_figures.totalReceiveAmount = json::number(json::at(summary, "total_receive_amount"));
    m_figures.memberPoints = json::number(json::at(summary, "total_member_points"));
    m_figures.withdrawPoints = json::number(json::at(summary, "total_withdraw_points"));
    m_figures.availablePoints = json::number(json::at(summary, "total_available_points"));
}

// Fills the two wallet figures from the summary that comes with the wallet history; the rest of
// the answer is not read. It writes other fields than its two sibling requests, so the order in
// which the answers arrive does not matter.
QCoro::Task<> BalanceSheetState::fetchFranchiseWalletSummary() {
    QPointer self(this);
    const ApiReply reply = co_await requests::wallet::walletHistory(m_api, m_partyId);
    if (!self)
        co_return;
    if (reply.failed()) {
        logLine(QStringLiteral("Error fetching wallet summary: ") + reply.error);
        co_return;
    }
    if (!reply.success())
        co_return;
    const Json& summary = json::at(reply.json, "summary");
    m_figures.walletReceived = json::number(json::at(summary, "total_receive"));
    m_figures.walletGiven = json::number(json::at(summary, "total_given"));
}

// Fills the sales headline from the summary of the latest-sale answer, and keeps the old figure
// when the request fails or reports no success.
QCoro::Task<> BalanceSheetState::fetchTotalSales() {
    QPointer self(this);
    const ApiReply reply = co_await requests::sales::latestSale(m_api, m_partyId);
    if (!self)
        co_return;
    if (reply.failed()) {
        logLine(QStringLiteral("Error fetching total sales: ") + reply.error);
        co_return;
    }
    if (reply.success())
        m_figures.totalSales = json::number(json::at(json::at(reply.json, "summary"), "total_sales"));
}

// Builds the page once; later changes go through render(), which only replaces texts. The cards
// have to be built before render() and the export run, because both look their labels up in
// m_values.
BalanceSheet::BalanceSheet(AppContext& context, QWidget* parent)
    : QWidget(parent)
    , m_state(new BalanceSheetState(context.api(), context.session(), this))
    , m_scaffold(new Scaffold(context, destinations::balanceSheet,
                              {.text = tr("Balance Sheet"), .centred = true}, this))
    , m_salesCard(new HeadlineCard(tr("TOTAL PARTY SALES"), QString())) {
    setAccessibleName(tr("Balance Sheet"));

    QVBoxLayout* body = m_scaffold->body({.wideTitle = tr("Financial Balance Sheet")});
    m_scaffold->setRefreshIn(Scaffold::ContentState::Content);
    m_salesCard->setParent(m_scaffold->bodyWidget());
    body->setSpacing(space::lg);
    QAction* exportAction = m_scaffold->addPageAction(listexport::actionText(),
                                                      QStringLiteral("file_download"), Qt::CTRL | Qt::Key_E);
    connect(exportAction, &QAction::triggered, this, [this, &context] {
        // One row: every figure as its card shows it, under its caption, top to bottom.
        QStringList headers{tr("TOTAL PARTY SALES"), tr("Total Received"), tr("Total Given")};
        // Takes the texts from the labels rather than the numbers from the state, so the file
        // carries the same rounding as the screen, with the rupee sign removed.
        QStringList values{csv::withoutRupee(m_salesCard->figure()),
                           csv::withoutRupee(m_values.value(QStringLiteral("received"))->text()),
                           csv::withoutRupee(m_values.value(QStringLiteral("given"))->text())};
        // These names must match the row labels in _buildAnalyticsPanel() letter for letter.
        // QHash::value() returns a null pointer for an unknown key, and text() is called on the
        // result unchecked.
        for (const char* label : {"Total Members", "Total Purchase", "Total Received", "Member Points",
                                  "Withdraw Points", "Available Points"}) {
            headers << QString::fromLatin1(label);
            values << csv::withoutRupee(
                m_values.value(QStringLiteral("analytics.") + QLatin1String(label))->text());
        }
        listexport::exportCsv(context, QStringLiteral("balance-sheet"), csv::rowsOf(headers, {values}));
    });
    body->addWidget(m_salesCard);
    body->addWidget(
        figures::sectionHeading(QStringLiteral("account_balance_wallet"), tr("Party Points Summary")));
    auto* walletRow = new QHBoxLayout;
    walletRow->setSpacing(space::lg);
    walletRow->addWidget(_buildWalletCard(QStringLiteral("received"), tr("Total Received"),
                                          QStringLiteral("arrow_downward"), AppTheme::success));
    walletRow->addWidget(_buildWalletCard(QStringLiteral("given"), tr("Total Given"),
                                          QStringLiteral("arrow_upward"), AppTheme::accentOrangeDeep));
    body->addLayout(walletRow);
    body->addWidget(figures::sectionHeading(QStringLiteral("analytics"), tr("User Points Analytics")));
    body->addWidget(_buildAnalyticsPanel());
    body->addStretch();

    // A refresh keeps the figures on screen until all three answers are in.
    connect(m_scaffold->refresher(), &PullToRefresh::refreshRequested, m_state,
            &BalanceSheetState::loadUserId);
    connect(m_scaffold, &Scaffold::widthClassChanged, this, &BalanceSheet::applyWidthClass);
    connect(m_state, &BalanceSheetState::changed, this, &BalanceSheet::render);
    // Puts up the loading view, since the state starts out loading. The connections above are
    // already made, so the changed() that ends the first load cannot be missed.
    render();
    // The returned task is dropped on purpose: a QCoro coroutine runs on without it, and changed()
    // reports its end.
    m_state->loadUserId();
}

PullToRefresh& BalanceSheet::refresher() const {
    return *m_scaffold->refresher();
}

// Builds one card with an empty value label and registers that label under the key. The key is a
// fixed English word, while the title is translated and serves for display alone.
QWidget* BalanceSheet::_buildWalletCard(const QString& key, const QString& title, const QString& icon,
                                        const QColor& colour) {
    auto* card = new Card;
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(space::lgPlus, space::lgPlus, space::lgPlus, space::lgPlus);
    layout->setSpacing(space::sm);
    auto* top = new QHBoxLayout;
    top->addWidget(figures::tintedIcon(icon, colour, 40, 22, true, card));
    auto* label = new QLabel(title, card);
    label->setProperty("role", QStringLiteral("mutedStrong"));
    top->addWidget(label, 1);
    layout->addLayout(top);
    auto* value = new QLabel(card);
    // Plain text keeps QLabel from guessing at markup in the value.
    value->setTextFormat(Qt::PlainText);
    value->setFont(AppTheme::font(TextSize::heading, QFont::Bold));
    AppTheme::setTextColour(value, colour);
    layout->addWidget(value);
    m_values.insert(key, value);
    return card;
}

// Builds the six rows from a table, so a new row needs an entry here, a show() call in render()
// under the same key, and a name in the export's list.
QWidget* BalanceSheet::_buildAnalyticsPanel() {
    auto* panel = new Card;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(space::lgPlus, space::xs, space::lgPlus, space::xs);
    layout->setSpacing(space::none);
    struct Row {
        QString icon;
        QColor colour;
        QString label;
    };
    const Row rows[] = {
        {QStringLiteral("group"), AppTheme::accentBlue,
         QStringLiteral(QT_TRANSLATE_NOOP("BalanceSheet", "Total Members"))},
        {QStringLiteral("shopping_cart"), AppTheme::accentTeal,
         QStringLiteral(QT_TRANSLATE_NOOP("BalanceSheet", "Total Purchase"))},
        {QStringLiteral("account_balance"), AppTheme::accentIndigo,
         QStringLiteral(QT_TRANSLATE_NOOP("BalanceSheet", "Total Received"))},
        {QStringLiteral("star"), AppTheme::accentAmber,
         QStringLiteral(QT_TRANSLATE_NOOP("BalanceSheet", "Member Points"))},
        {QStringLiteral("account_balance_wallet"), AppTheme::accentCoral,
         QStringLiteral(QT_TRANSLATE_NOOP("BalanceSheet", "Withdraw Points"))},
        {QStringLiteral("check_circle"), AppTheme::accentGreen,
         QStringLiteral(QT_TRANSLATE_NOOP("BalanceSheet", "Available Points"))},
    };
    bool first = true;
    for (const Row& row : rows) {
        // std::exchange returns the old value and stores false, so the first row gets no line
        // above it and the other five do: five rules for six rows.
        if (!std::exchange(first, false)) {
            auto* line = new QFrame(panel);
            line->setFixedHeight(1);
            line->setProperty("role", QStringLiteral("rule"));
            layout->addWidget(line);
        }
        auto* line = new QHBoxLayout;
        line->setContentsMargins(space::none, space::md, space::none, space::md);
        line->setSpacing(space::mdPlus);
        line->addWidget(figures::tintedIcon(row.icon, row.colour, 38, 21, false, panel));
        // Translated here and not in the table, because the untranslated label is also part of the
        // key below.
        auto* label = new QLabel(tr(row.label.toUtf8().constData()), panel);
        label->setProperty("role", QStringLiteral("rowLabel"));
        line->addWidget(label, 1);
        auto* value = new QLabel(panel);
        value->setTextFormat(Qt::PlainText);
        value->setFont(AppTheme::font(TextSize::lead, QFont::Bold));
        AppTheme::setTextColour(value, AppTheme::brand);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(value);
        layout->addLayout(line);
        // The prefix gives keys such as "analytics.Total Received", which keeps the panel's rows
        // apart from the wallet cards' "received" and "given".
        m_values.insert(QStringLiteral("analytics.") + row.label, value);
    }
    return panel;
}

// Copies the state into the labels, and does nothing but show the loading view until the first
// load has ended. The headline gets two decimals, the wallet cards whole numbers and the panel the
// shortest decimal form.
void BalanceSheet::render() {
    if (m_state->loading()) {
        m_scaffold->showLoading();
        return;
    }
    m_scaffold->showContent();
    const BalanceFigures& f = m_state->figures();
    m_salesCard->setFigure(rupees(format::twoDecimals(f.totalSales)));
    // Expects a key that a builder has registered, as the pointer is used unchecked. The
    // accessible name is set along with the text so that a screen reader never announces an
    // earlier figure.
    const auto show = [this](const QString& key, const QString& text) {
        QLabel* label = m_values.value(key);
        label->setText(text);
        label->setAccessibleName(text);
    };
    show(QStringLiteral("received"), rupees(format::wholeNumber(f.walletReceived)));
    show(QStringLiteral("given"), rupees(format::wholeNumber(f.walletGiven)));
    show(QStringLiteral("analytics.Total Members"), QString::number(f.totalMembers));
    show(QStringLiteral("analytics.Total Purchase"), rupees(decimal(f.totalPurchase)));
    show(QStringLiteral("analytics.Total Received"), rupees(decimal(f.totalReceiveAmount)));
    show(QStringLiteral("analytics.Member Points"), decimal(f.memberPoints));
    show(QStringLiteral("analytics.Withdraw Points"), decimal(f.withdrawPoints));
    show(QStringLiteral("analytics.Available Points"), decimal(f.availablePoints));
}

// Only the headline card has a wide form, and only the Desktop class turns it on; the other cards
// keep one arrangement at all widths.
void BalanceSheet::applyWidthClass(WidthClass widthClass) {
    const bool wideLayout = widthClass == WidthClass::Desktop;
    m_salesCard->setWide(wideLayout);
}
