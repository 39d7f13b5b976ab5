/*
 * Shows a party's points history with its totals, warns when the available amount nears or passes
 * a limit, and offers the list as PDF and CSV. AdminAmountState fetches the records and signals
 * changed; AdminAmount answers by rendering the loading view, the empty view or the filled panels.
 * Building the page starts the first fetch, and pulling down repeats it. Each fetched list
 * replaces the shared, constant one as a whole, and its available amount is then checked against
 * both limits. A limit that is reached is reported to the backend, with a flag for each limit
 * against repeats.
 */
#include "screens/wallet/admin_amount.h"

#include "app_context.h"
#include "core/format.h"
#include "core/log.h"
#include "platform/print_module.h"
#include "platform/print_service.h"
#include "requests/wallet_requests.h"
#include "shell/destinations.h"
#include "shell/list_export.h"
#include "shell/messenger.h"
#include "shell/scaffold.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/card.h"
#include "widgets/figures.h"
#include "widgets/floating_button.h"
#include "widgets/pull_refresh.h"
#include "widgets/record_table_model.h"
#include "widgets/row_button.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The table numbers its rows by position in the list as received.
class TransactionModel : public RecordTableModel {
public:
    using RecordTableModel::RecordTableModel;
    // The column functions receive a record but not its row, so the number has to be made here,
    // where the index is known. Row 0 shows "1". Other roles and columns go to the base class.
    QVariant data(const QModelIndex& index, int role) const override {
        if (index.isValid() && index.column() == 0 && role == Qt::DisplayRole)
            return QString::number(index.row() + 1);
        return RecordTableModel::data(index, role);
    }
};

// Roles other than display get an empty value, which leaves alignment, font and colours to the
// view's defaults.
QVariant amountCell(const Json& record, int role, const char* key) {
    if (role == Qt::DisplayRole)
        return statement::amountAsReceived(record, key);
    return {};
}

// The box's tint, edge and title colour come from the theme, keyed by `level`.
struct WarningLook {
    // Written into the "level" property by showWarning, so the text has to match the one the
    // theme's style rules use.
    const char* level;
    QColor icon;
    QString glyph;
    TextSize titleSize;
};

// There is no default label, so a compiler can warn when a new level is added without a case.
WarningLook lookOf(LimitWarning::Level level) {
    switch (level) {
    case LimitWarning::Level::ApproachingGeneral:
        return {"approaching", AppTheme::warning, QStringLiteral("warning"), TextSize::lead};
    case LimitWarning::Level::GeneralReached:
        return {"reached", AppTheme::alarm, QStringLiteral("error"), TextSize::lead};
    case LimitWarning::Level::ApproachingPremium:
        return {"premium", AppTheme::danger, QStringLiteral("warning"), TextSize::lead};
    // Leaves the switch for the return below, which also gives the function a result for a value
    // outside the enumeration.
    case LimitWarning::Level::Critical:
        break;
    }
    return {"critical", AppTheme::error, QStringLiteral("dangerous"), TextSize::subtitle};
}

} // namespace

// The list starts as an empty array, not a null pointer, because render dereferences it before the
// first reply has come.
AdminAmountState::AdminAmountState(AppContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_records(std::make_shared<const Json>(Json::array())) {}

// Tests run from the highest threshold down and the first hit wins; the other way round, an
// exceeded limit would show the mildest text. A threshold itself counts as reached. The rupee
// figures in the texts are written out, so a change to the constants needs the texts changed as
// well.
std::optional<LimitWarning> AdminAmountState::warningFor(double available) {
    using Level = LimitWarning::Level;
    if (available >= premiumLimit)
        return LimitWarning{Level::Critical, tr("🚨 CRITICAL: Account Limit Exceeded"),
                            tr("Your amount limit of ₹50,000 has been exceeded. Your account has been "
                               "temporarily closed. It will be reactivated once the payment is cleared.")};
    if (available >= premiumApproach)
        return LimitWarning{Level::ApproachingPremium, tr("⚠️ Approaching Premium Category Limit"),
                            tr("You are approaching the Premium Category limit of ₹50,000. Your party will "
                               "be closed when you reach ₹50,000. Please take necessary action.")};
    if (available >= generalLimit)
        return LimitWarning{Level::GeneralReached, tr("🚨 General Category Limit Reached"),
                            tr("You have reached the maximum limit of ₹25,000 for General Category. Your "
                               "party has been temporarily closed. It will be reactivated once the payment "
                               "is cleared.")};
    if (available >= generalApproach)
        return LimitWarning{Level::ApproachingGeneral, tr("⚠️ Approaching General Category Limit"),
                            tr("You are approaching the General Category limit of ₹25,000. Your party will "
                               "be closed when you reach ₹25,000. Please plan accordingly.")};
    return std::nullopt;
}

QString AdminAmountState::formatDateTime(const QString& text) {
    return format::dateTime(text);
}

// The id is stored before the fetch, which sends it. A session without a party gives "0", and the
// request is still made with that.
void AdminAmountState::loadUserId() {
    m_partyId = m_context.session().partyId().value_or(QStringLiteral("0"));
    fetchAdminWalletHistory();
}

// Not every failure clears the list. Null data or a refused reply empties it, while a failed
// request, another HTTP status or data that is not a list keeps the records already shown.
QCoro::Task<> AdminAmountState::fetchAdminWalletHistory() {
    m_loading = true;
    Q_EMIT changed();
    QPointer self(this);
    const ApiReply reply = co_await requests::wallet::adminAmountHistory(m_context.api(), m_partyId);
    if (!self)
        co_return;
    if (reply.status == 200 && !reply.failed()) {
        const Json& data = json::at(reply.json, "data");
        if (reply.success() && !data.is_null()) {
            if (data.is_array()) {
                // A new list is made instead of changing the old one, so whoever still holds the
                // earlier pointer keeps a complete, unchanged list.
                m_records = std::make_shared<const Json>(data);
                const double available = totals().available();
                // Neither report is awaited, so the page leaves its loading view without waiting
                // for them. With the limits named in the warning texts, 30,000 sends only the
                // general report and 60,000 sends both.
                autoWithdraw50(available);
                autoWithdraw25(available);
            } else {
                logLine(QStringLiteral("Error fetching admin wallet history: \"data\" is not a list"));
            }
        } else {
            m_records = std::make_shared<const Json>(Json::array());
        }
    } else if (reply.failed() && (reply.status == 0 || reply.status == 200)) {
        logLine(QStringLiteral("Error fetching admin wallet history: ") + reply.error);
    }
    // All outcomes above meet here, so the loading view ends after a failure too. Only a destroyed
    // state skips it.
    m_loading = false;
    Q_EMIT changed();
}

// Both parameters are taken by value, because the coroutine frame must own them across the await;
// references could dangle once the caller has gone on. The request is already running when it is
// handed in, as QCoro tasks start at once.
QCoro::Task<> AdminAmountState::reportLimit(QCoro::Task<ApiReply> request, QString prefix) {
    const ApiReply reply = co_await std::move(request);
    // Only written to the console: the closure is the backend's business, and whether this screen
    // is still open does not matter for a log line.
    if (reply.status != 0)
        logLine(prefix + QStringLiteral(" API Response: ") + reply.text);
    else
        logLine(prefix + QStringLiteral(" API Error: ") + reply.error);
}

// Sends one report when the amount is at or above the premium limit. It moves nothing in the
// records or totals held here.
QCoro::Task<> AdminAmountState::autoWithdraw50(double available) {
    if (available < premiumLimit || m_premiumReported)
        co_return;
    // Set before the await, so that a refresh during the request does not send a second report. It
    // is not taken back when the request fails.
    m_premiumReported = true;
    co_await reportLimit(requests::wallet::limitOver(m_context.api(), m_partyId), QStringLiteral("Limit 50"));
}

// Works like autoWithdraw50 but with a flag of its own, so having reported one limit does not hold
// back the other.
QCoro::Task<> AdminAmountState::autoWithdraw25(double available) {
    if (available < generalLimit || m_generalReported)
        co_return;
    m_generalReported = true;
    co_await reportLimit(requests::wallet::limitOverGeneral(m_context.api(), m_partyId),
                         QStringLiteral("General Limit 25"));
}

// Uses the party id stored by loadUserId; the session is not read again.
QCoro::Task<> AdminAmountState::_refreshData() {
    co_await fetchAdminWalletHistory();
}

QCoro::Task<> AdminAmountState::downloadPDF() {
    QString error;
    PrintModule* module = printmodule::load(&error);
    // A module that did not load and a PDF that could not be made both end as an empty array, with
    // the reason in the same error string, so one test covers both.
    const QByteArray pdf = module ? module->kivoraHistoryPdf(*m_records, &error) : QByteArray();
    if (pdf.isEmpty()) {
        logLine(QStringLiteral("❌ Error creating PDF: ") + error);
        co_return;
    }
    // Needed only from here on: the PDF is made without suspending, but the page can close while
    // printing is awaited.
    QPointer self(this);
    const PrintService::Outcome outcome =
        co_await m_context.printService().printPdf(QStringLiteral("Document"), pdf);
    // Only a missing viewer is told to the user; the other outcomes pass without a message.
    if (self && outcome == PrintService::Outcome::NoViewer)
        m_context.messenger().showSnack(PrintService::noViewerText());
}

// Members are initialised in the order of their declaration, not of this list. The warning and
// summary builders use m_filled as parent, so it must be declared before their results. They also
// fill m_warningIcon, m_warningTitle, m_warningText and m_totals, which must be declared earlier
// still, or their own initialisation could overwrite what the builders stored.
AdminAmount::AdminAmount(AppContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_state(new AdminAmountState(context, this))
    , m_scaffold(new Scaffold(context, destinations::kivoraPoints,
                              {.text = tr("Kivora Points"), .look = Scaffold::TitleLook::Rounded}, this))
    , m_empty(_buildEmptyState())
    , m_filled(new QWidget)
    , m_filledLayout(new QVBoxLayout(m_filled))
    , m_warning(_buildWarningMessages())
    , m_summary(_buildSummaryPanel())
    , m_model(new TransactionModel(
          {{tr("Sr."), [](const Json&, int) { return QVariant(); }},
           {tr("Receive Points"),
            [](const Json& r, int role) { return amountCell(r, role, "company_amount"); }},
           {tr("Withdraw Points"),
            [](const Json& r, int role) { return amountCell(r, role, "withdraw_amount"); }},
           {tr("Date"),
            [](const Json& r, int role) {
                return role == Qt::DisplayRole
                           ? QVariant(AdminAmountState::formatDateTime(json::text(json::at(r, "created_at"))))
                           : QVariant();
            }}},
          this))
    , m_table(new QTableView)
    , m_pdfButton(new FloatingButton(QStringLiteral("picture_as_pdf"), tr("Download PDF"), this, 26)) {
    setAccessibleName(tr("Kivora Points"));

    // The empty view stays inside the scrolling body, so that it can be pulled down to refresh.
    QVBoxLayout* body = m_scaffold->body({.wideTitle = tr("Kivora Points"),
                                          .wideMargins = {32, 28, 32, 16},
                                          .compactMargins = {16, 0, 16, 16}});
    m_scaffold->setRefreshIn(Scaffold::ContentState::Content);
    body->setSpacing(space::none);
    QAction* exportAction = m_scaffold->addPageAction(listexport::actionText(),
                                                      QStringLiteral("file_download"), Qt::CTRL | Qt::Key_E);
    connect(exportAction, &QAction::triggered, this, [this] {
        csv::Table table =
            m_model->exportTable({0, 1, 2, 3}, m_state->records(), allIndices(*m_state->records()));
        // "Sr." is the row's place in the list, which the view works out rather than the column.
        table.text = [text = std::move(table.text)](qsizetype row, int column) {
            // Rows count from 0, so the first exported line gets 1, as on screen. The other
            // columns call the original function, which was moved into this lambda before being
            // replaced.
            return column == 0 ? QString::number(row + 1) : text(row, column);
        };
        listexport::exportCsv(m_context, QStringLiteral("points-history"), std::move(table));
    });
    // Both were created without a parent in the initialiser list, before the body existed.
    m_empty->setParent(m_scaffold->bodyWidget());
    m_filled->setParent(m_scaffold->bodyWidget());
    // The stretch factor lets the empty view take all spare height. When it is hidden, the spacer
    // added last takes that height and holds the filled view at the top.
    body->addWidget(m_empty, 1);
    body->addWidget(m_filled);
    body->addStretch();

    m_filledLayout->setSpacing(space::lgPlus);
    m_filledLayout->addWidget(m_warning);
    m_filledLayout->addWidget(m_summary);
    m_filledLayout->addWidget(_buildTableCard());
    // Room for the floating button below the last row.
    m_filledLayout->addSpacing(64);

    connect(m_pdfButton, &QToolButton::clicked, m_state, &AdminAmountState::downloadPDF);
    connect(m_scaffold->refresher(), &PullToRefresh::refreshRequested, m_state,
            &AdminAmountState::_refreshData);
    connect(m_scaffold, &Scaffold::widthClassChanged, this, &AdminAmount::applyWidthClass);
    connect(m_state, &AdminAmountState::changed, this, &AdminAmount::render);
    // Gives the page a valid look before any signal. The load comes last because it sends changed
    // at once, which needs the connection and the widgets above.
    render();
    m_state->loadUserId();
}

QWidget* AdminAmount::_buildEmptyState() {
    auto* box = new QWidget;
    box->setMinimumHeight(360);
    auto* layout = new QVBoxLayout(box);
    // This stretch and the one at the end share the spare height, which centres the icon and
    // texts.
    layout->addStretch();
    layout->addWidget(icons::label(QStringLiteral("history"), 72, AppTheme::ghost, box), 0, Qt::AlignHCenter);
    auto* title = new QLabel(tr("No Transaction History"), box);
    title->setFont(AppTheme::font(TextSize::title, QFont::Bold));
    title->setProperty("role", QStringLiteral("muted"));
    auto* hint = new QLabel(tr("Pull down to refresh"), box);
    hint->setProperty("role", QStringLiteral("faint"));
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(hint, 0, Qt::AlignHCenter);
    layout->addStretch();
    return box;
}

// Builds the box without icon, texts or level; showWarning fills them in through the members set
// here, so the same widgets serve every level.
QWidget* AdminAmount::_buildWarningMessages() {
    auto* box = new QFrame(m_filled);
    box->setObjectName(QStringLiteral("limitWarning"));
    AppTheme::setRole(box, AppTheme::Role::limitWarning);
    box->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(space::lg, space::mdPlus, space::lg, space::mdPlus);
    row->setSpacing(space::mdPlus);
    m_warningIcon = new QLabel(box);
    row->addWidget(m_warningIcon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(space::xxs);
    m_warningTitle = new QLabel(box);
    m_warningTitle->setTextFormat(Qt::PlainText);
    m_warningTitle->setWordWrap(true);
    m_warningText = new QLabel(box);
    m_warningText->setTextFormat(Qt::PlainText);
    m_warningText->setWordWrap(true);
    m_warningText->setProperty("role", QStringLiteral("warningText"));
    texts->addWidget(m_warningTitle);
    texts->addWidget(m_warningText);
    row->addLayout(texts, 1);
    return box;
}

void AdminAmount::showWarning(double available) {
    const std::optional<LimitWarning> warning = AdminAmountState::warningFor(available);
    // Without a warning the box is only hidden. It keeps its old texts, which are all replaced
    // before it is shown for another level.
    m_warning->setVisible(warning.has_value());
    if (!warning)
        return;
    const WarningLook look = lookOf(warning->level);
    for (QWidget* widget : {static_cast<QWidget*>(m_warning), static_cast<QWidget*>(m_warningTitle)}) {
        widget->setProperty("level", QString::fromLatin1(look.level));
        // Qt does not apply style sheet rules again when a dynamic property changes, so without
        // this the box and title would keep the colours of the previous level.
        AppTheme::repolish(widget);
    }
    icons::show(m_warningIcon, look.glyph, 34, look.icon);
    m_warningTitle->setText(warning->title);
    m_warningTitle->setFont(AppTheme::font(look.titleSize, QFont::Bold));
    m_warningText->setText(warning->text);
}

QWidget* AdminAmount::_buildSummaryPanel() {
    auto* panel = new Card(m_filled);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(space::md, space::xl, space::md, space::xl);
    struct Figure {
        QString icon;
        QColor colour;
        QString label;
    };
    // The order is shared with the values in showTotals, which are matched to these cells by index
    // alone. Reordering one side without the other would put a figure under the wrong caption.
    const Figure figuresShown[] = {
        {QStringLiteral("trending_up"), AppTheme::brand, tr("Total Receive")},
        {QStringLiteral("trending_down"), AppTheme::warning, tr("Total Withdraw")},
        {QStringLiteral("account_balance_wallet"), AppTheme::success, tr("Available")},
    };
    for (std::size_t i = 0; i < std::size(figuresShown); ++i) {
        const Figure& figure = figuresShown[i];
        auto* cell = new QVBoxLayout;
        cell->setSpacing(space::xs);
        cell->addWidget(figures::tintedIcon(figure.icon, figure.colour, 48, 26, true, panel), 0,
                        Qt::AlignHCenter);
        auto* value = new QLabel(panel);
        value->setFont(AppTheme::font(TextSize::title, QFont::Bold));
        value->setProperty("role", QStringLiteral("ink"));
        value->setAlignment(Qt::AlignCenter);
        // The caption is stored with the value label because showTotals needs it again for the
        // accessible name.
        m_totals[i] = {value, figure.label};
        auto* label = new QLabel(figure.label, panel);
        label->setProperty("role", QStringLiteral("caption"));
        label->setAlignment(Qt::AlignCenter);
        cell->addWidget(value);
        cell->addWidget(label);
        row->addLayout(cell, 1);
    }
    return panel;
}

void AdminAmount::showTotals(const WalletTotals& totals) {
    const double values[] = {totals.receive, totals.withdraw, totals.available()};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const auto& [value, caption] = m_totals[i];
        value->setText(format::twoDecimals(values[i]));
        // A screen reader would otherwise meet a bare number. The name joins caption and figure,
        // as in "Available" followed by the amount, and is renewed with each new figure.
        value->setAccessibleName(caption + QLatin1Char(' ') + value->text());
    }
}

QWidget* AdminAmount::_buildTableCard() {
    auto* card = new Card;
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(space::lgPlus, space::lg, space::lgPlus, space::lgPlus);
    layout->setSpacing(space::md);
    auto* heading = new QLabel(tr("Transaction History"), card);
    heading->setFont(AppTheme::font(TextSize::title, QFont::Bold));
    heading->setProperty("role", QStringLiteral("ink"));
    layout->addWidget(heading);

    m_table->setParent(card);
    m_table->setModel(m_model);
    m_table->setAccessibleName(tr("Transaction History"));
    // Every view of the program answers assistive technology through the item interface of the row
    // buttons, whose children stay within the rows shown (Qt's own answers a header past the end).
    rowbutton::exposeButtons(m_table);
    m_table->verticalHeader()->hide();
    // Fixed rows keep every row at the default size, which render multiplies by the row count to
    // get the table's height. Rows that could grow would be cut off at the bottom.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(38);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Must follow the call for the whole header, which would set this column back to stretching,
    // and must come after setModel, since a section has to exist before it gets a mode of its own.
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setMinimumSectionSize(56);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setShowGrid(false);
    m_table->setAlternatingRowColors(true);
    // The page scrolls the table as a whole; the table itself only scrolls sideways.
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setProperty("role", QStringLiteral("ledger"));
    layout->addWidget(m_table);
    return card;
}

// While loading, the panels and the table keep their previous content behind the loading view.
// They are brought up to date by the changed signal that ends the fetch.
void AdminAmount::render() {
    if (m_state->loading()) {
        m_scaffold->showLoading();
        return;
    }
    m_scaffold->showContent();
    const bool empty = m_state->empty();
    // Exactly one of the two views is visible at a time.
    m_empty->setVisible(empty);
    m_filled->setVisible(!empty);

    // Updated in place: the panels keep their place in the focus chain and on the accessibility bus.
    if (!empty) {
        const WalletTotals totals = m_state->totals();
        showWarning(totals.available());
        showTotals(totals);
    }
    // Done for an empty list too, so that old rows do not stay in the model, and before the height
    // is worked out, since rowCount must already count the new records.
    m_model->setRecords(m_state->records(), allIndices(*m_state->records()));
    const int header = m_table->horizontalHeader()->height();
    const int scrollBar = m_table->horizontalScrollBar()->sizeHint().height();
    // The table is made as tall as its content because the page does the vertical scrolling. Three
    // rows take 3 × 38 = 114 pixels, plus the header, the sideways scroll bar and 4 spare. The
    // bar's height is always included, so it does not cover the last row when it appears.
    m_table->setFixedHeight(header + m_model->rowCount() * m_table->verticalHeader()->defaultSectionSize() +
                            scrollBar + 4);
}

// Only the gap above the panels depends on the width: 20 on desktop, 16 in the other classes.
void AdminAmount::applyWidthClass(WidthClass widthClass) {
    const bool wideLayout = widthClass == WidthClass::Desktop;
    m_filledLayout->setContentsMargins(0, wideLayout ? 20 : 16, 0, 0);
}

// The constructor ties this same object's refresh signal to _refreshData, so a refresh requested
// through it fetches the history again.
PullToRefresh& AdminAmount::refresher() const {
    return *m_scaffold->refresher();
}
