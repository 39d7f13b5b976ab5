/*
 * Shows the sales recorded for one party with their total, lets the user search them by bill
 * number, and deletes a sale after a confirmation. The state first takes the party id from the
 * session and then loads the history, from which it builds a search index and a list of shown
 * positions. The page passes both to a single model behind cards, table, export and print-out.
 * Deleting names a shown row, resolves it to a record id, and after the backend's consent drops
 * that record locally instead of loading the history again.
 */
#include "screens/sales/our_purchases.h"

#include "app_context.h"
#include "core/format.h"
#include "core/log.h"
#include "platform/dialogs.h"
#include "requests/sales_requests.h"
#include "shell/destinations.h"
#include "shell/list_export.h"
#include "shell/messenger.h"
#include "shell/scaffold.h"
#include "theme/app_theme.h"
#include "widgets/card.h"
#include "widgets/record_list_body.h"
#include "widgets/record_table_model.h"
#include "widgets/row_button.h"
#include "widgets/search_field.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// These are positions in the list returned by saleColumns(), so a column added or moved there has
// to be added or moved here as well.
enum Column { BillColumn, NameColumn, MobileColumn, AmountColumn, DateColumn, ActionColumn };
QString deleteLabel() {
    return QCoreApplication::translate("OurPurchase", "Delete Purchase");
}

// Missing texts show as "-" in the bill, name and mobile columns. The button column has no display
// text and answers only for the tooltip and for assistive technology.
QList<RecordTableModel::Column> saleColumns() {
    auto text = [](const char* key) {
        return [key](const Json& record, int role) -> QVariant {
            if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
                return json::textOr(record, key, QStringLiteral("-"));
            return {};
        };
    };
    return {
        {QCoreApplication::translate("OurPurchase", "Bill No"), text("billno")},
        {QCoreApplication::translate("OurPurchase", "User Name"), text("user_name")},
        {QCoreApplication::translate("OurPurchase", "Mobile"), text("user_mobile")},
        {QCoreApplication::translate("OurPurchase", "Amount"),
         [](const Json& record, int role) -> QVariant {
             switch (role) {
             case Qt::DisplayRole:
             case Qt::AccessibleTextRole:
                 return QString(QStringLiteral("₹ ") + json::text(json::at(record, "amount")));
             // Exported amounts go without the currency sign: an amount of 250 is shown as "₹ 250"
             // but exported as "250", which a spreadsheet can take as a number.
             case RecordTableModel::ExportRole:
                 return json::text(json::at(record, "amount"));
             case Qt::ForegroundRole:
                 return AppTheme::brand;
             case Qt::FontRole:
                 return AppTheme::font(TextSize::body, QFont::Bold);
             default:
                 return {};
             }
         }},
        {QCoreApplication::translate("OurPurchase", "Date"),
         [](const Json& record, int role) -> QVariant {
             if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
                 return OurPurchaseState::formatDateTime(json::text(json::at(record, "created_at")));
             return {};
         }},
        {QCoreApplication::translate("OurPurchase", "Action"),
         [](const Json& record, int role) -> QVariant {
             // Assistive technology hears which sale the button deletes; the tooltip stays short.
             if (role == Qt::AccessibleTextRole)
                 return QCoreApplication::translate("OurPurchase", "%1, Bill No %2")
                     .arg(deleteLabel(), json::textOr(record, "billno", QStringLiteral("-")));
             return role == Qt::ToolTipRole ? QVariant(deleteLabel()) : QVariant();
         }},
    };
}

// A sale as a card: customer, mobile and amount, bill number, date, and a delete button.
class SaleCardDelegate : public CardButtonDelegate {
    Q_OBJECT
public:
    using CardButtonDelegate::CardButtonDelegate;

    // The button takes the card's upper right corner and ends 46 below the card's top, exactly
    // where the amount line begins, so that line can use the full width. With card.right() at 300
    // the button starts at 252.
    static QRect deleteRect(const QRect& item) {
        const QRect card = cardRect(item);
        return QRect(card.right() - 12 - 36, card.top() + 10, 36, 36);
    }

    // The last text line ends 118 below the card's top, so another line in paint() needs a greater
    // height here.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {320, 134}; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const auto* model = static_cast<const RecordTableModel*>(index.model());
        const Json& sale = model->record(index.row());
        // The view uses one painter for many items, so pen, font and render hints are put back at
        // the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect card = paintCard(painter, option);
        const QRect button = deleteRect(option.rect);
        const int left = card.left() + 16;
        const int width = card.width() - 32;
        painter->setPen(AppTheme::ink);
        painter->setFont(AppTheme::font(TextSize::bodyLarge, QFont::Bold));
        // The name shares its height with the delete button and therefore stops 8 pixels before
        // it.
        painter->drawText(QRect(left, card.top() + 12, button.left() - 8 - left, 30),
                          Qt::AlignLeft | Qt::AlignVCenter, json::text(json::at(sale, "user_name")));
        rowbutton::paint(painter, button, {}, QStringLiteral("delete_outline"), rowbutton::Look::Danger,
                         false);

        const QString amount = QStringLiteral("₹ ") + json::text(json::at(sale, "amount"));
        painter->setFont(AppTheme::font(TextSize::bodyLarge, QFont::Bold));
        painter->setPen(AppTheme::brand);
        const QRect line(left, card.top() + 46, width, 24);
        painter->drawText(line, Qt::AlignRight | Qt::AlignVCenter, amount);
        // The amount is measured while its bold font is still set; after the change to the note
        // font the width would come out wrong. The mobile number then gets the rest of the line:
        // with a line of 288 and an amount 60 wide, 72 are taken off and 216 remain.
        const int amountWidth = QFontMetrics(painter->font()).horizontalAdvance(amount) + 12;
        painter->setFont(AppTheme::font(TextSize::note));
        painter->setPen(AppTheme::inkMid);
        painter->drawText(line.adjusted(0, 0, -amountWidth, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("📱 ") + json::text(json::at(sale, "user_mobile")));
        painter->drawText(QRect(left, card.top() + 72, width, 22), Qt::AlignLeft | Qt::AlignVCenter,
                          QCoreApplication::translate("OurPurchase", "🧾 Bill No: %1")
                              .arg(json::text(json::at(sale, "billno"))));
        painter->drawText(QRect(left, card.top() + 96, width, 22), Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("📅 ") +
                              OurPurchaseState::formatDateTime(json::text(json::at(sale, "created_at"))));
        painter->restore();
    }

    QRect buttonRect(const QRect& item) const override { return deleteRect(item); }
    // Reads the name from the action column, so card and table buttons announce the same text with
    // the bill number.
    QString buttonName(const QModelIndex& index) const override {
        return index.siblingAtColumn(ActionColumn).data(Qt::AccessibleTextRole).toString();
    }
};

} // namespace

OurPurchaseState::OurPurchaseState(AppContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context) {}

// The id has to be set before the fetch, which sends m_partyId. Without a party in the session,
// "0" is sent in its place.
void OurPurchaseState::getUserId() {
    m_partyId = m_context.session().partyId().value_or(QStringLiteral("0"));
    fetchFranchiseHistory();
}

QCoro::Task<> OurPurchaseState::fetchFranchiseHistory() {
    m_loading = true;
    Q_EMIT changed();
    // The state belongs to the page and can be destroyed during the wait; after that no member may
    // be touched.
    QPointer self(this);
    ApiReply reply = co_await requests::sales::franchiseHistory(m_context.api(), m_partyId);
    if (!self)
        co_return;
    applyHistory(std::move(reply));
}

// A failed or refused answer keeps the records and total already held, and only ends the loading
// state. A successful one replaces both.
void OurPurchaseState::applyHistory(ApiReply reply) {
    if (reply.failed()) {
        logLine(QStringLiteral("❌ Error fetching history: ") + reply.error);
    } else if (reply.success()) {
        Json& data = reply.json["data"];
        // Anything but an array counts as an empty history. Only this part of the answer is moved
        // out, so the summary can still be read on the next line.
        setRecords(data.is_array() ? std::move(data) : Json::array());
        m_totalSales = json::number(json::at(json::at(reply.json, "summary"), "total_sales"));
    }
    m_loading = false;
    // setRecords() has already emitted changed(), but with the old total and while loading was
    // still on; this one makes the page show the final figures.
    Q_EMIT changed();
}

// Index entries follow the order of the records, because the positions found by a search are used
// to look into m_records. Running the current query again at the end keeps the search in force
// after a load or a deletion, and rebuilds the shown positions, which would otherwise point into
// the old list.
void OurPurchaseState::setRecords(Json records) {
    m_index.clear();
    m_index.reserve(qsizetype(records.size()));
    for (const Json& record : records)
        m_index.add({json::text(json::at(record, "billno"))});
    m_records = std::make_shared<const Json>(std::move(records));
    searchBill(m_query);
}

// recordsChanged fills the model before changed lets the page ask whether there is anything to
// show.
void OurPurchaseState::searchBill(const QString& text) {
    m_query = text;
    m_shown = m_index.matches(text);
    Q_EMIT recordsChanged();
    Q_EMIT changed();
}

// The index is a row as displayed, not a position in m_records. A row outside the shown list is
// ignored.
QCoro::Task<> OurPurchaseState::confirmDelete(int index) {
    if (index < 0 || index >= m_shown.size())
        co_return;
    // Two steps lead to the record: with m_shown holding 4 and 9, row 1 means record 9. The id is
    // taken before the dialog opens, since the rows may change while it waits and the same number
    // could then mean another sale.
    const QString id = json::text(json::at((*m_records)[size_t(m_shown[index])], "id"));
    QPointer self(this);
    const bool confirmed = co_await m_context.dialogs().confirm(
        tr("Delete"), tr("Are you sure you want to delete this record?"), tr("Cancel"), tr("Delete"), true);
    if (!self || !confirmed)
        co_return;
    co_await deletePurchase(id);
}

// The id is taken by value so that the coroutine owns it across the wait, whatever becomes of the
// caller's string.
QCoro::Task<> OurPurchaseState::deletePurchase(QString id) {
    logLine(QStringLiteral("🟡 DELETE API CALL START"));
    logLine(QStringLiteral("👉 ID: ") + id);
    logLine(QStringLiteral("🌐 URL: ") + requests::sales::deletePurchaseUrl(m_context.api()));
    QPointer self(this);
    const ApiReply reply = co_await requests::sales::deletePurchase(m_context.api(), id);
    if (!self)
        co_return;
    Messenger& messenger = m_context.messenger();
    // A reply with status 0 has no status or body worth logging, so it is handled before those
    // lines. The user sees the same message as for the other failures below.
    if (reply.status == 0) {
        logLine(QStringLiteral("🔥 ERROR: ") + reply.error);
        messenger.showSnack(tr("Something went wrong"));
        co_return;
    }
    logLine(QStringLiteral("📥 STATUS CODE: ") + QString::number(reply.status));
    logLine(QStringLiteral("📥 RAW RESPONSE: ") + reply.text);
    if (reply.failed()) {
        logLine(QStringLiteral("🔥 ERROR: ") + reply.error);
        messenger.showSnack(tr("Something went wrong"));
        co_return;
    }
    logLine(QStringLiteral("✅ PARSED RESPONSE: ") + QString::fromStdString(reply.json.dump()));
    // Here the backend answered but declined. Its own message is shown, with "Delete failed" as
    // the fallback, and the local list stays as it was.
    if (!reply.success()) {
        const QString message = reply.message(tr("Delete failed"));
        logLine(QStringLiteral("❌ DELETE FAILED: ") + message);
        messenger.showSnack(message);
        co_return;
    }
    logLine(QStringLiteral("✅ DELETE SUCCESS"));
    // The loaded list is shared as const, so the remaining records are copied into a new array
    // instead of erasing one in place. Ids are compared as texts, the form in which
    // confirmDelete() took the id.
    Json kept = Json::array();
    for (const Json& record : *m_records)
        if (json::text(json::at(record, "id")) != id)
            kept.push_back(record);
    // The total stays that of the load: it is the backend's figure, not a sum of what is shown.
    setRecords(std::move(kept));
    messenger.showSnack(tr("Deleted successfully"));
}

// Serves both the table column and the card, so a sale's date reads the same in either layout.
QString OurPurchaseState::formatDateTime(const QString& text) {
    return format::dateTime(text);
}

OurPurchase::OurPurchase(AppContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_state(new OurPurchaseState(context, this))
    , m_scaffold(new Scaffold(context, destinations::salesHistory,
                              {.text = tr("User Purchases"), .centred = true}, this))
    , m_model(new RecordTableModel(saleColumns(), this))
    , m_column(new QVBoxLayout)
    , m_summary(_buildSummaryCard())
    , m_list(new RecordListBody(tr("Search by Bill No..."))) {
    setAccessibleName(tr("User Purchases"));

    auto* column = new QWidget;
    column->setLayout(m_column);
    m_column->setSpacing(space::lg);
    const QString title = tr("User Purchases");
    m_column->addWidget(m_scaffold->wideHeader(title));
    m_scaffold->addHeaderWidget(m_summary);
    m_column->addWidget(m_list, 1);
    QAction* exportAction = m_scaffold->addPageAction(listexport::actionText(),
                                                      QStringLiteral("file_download"), Qt::CTRL | Qt::Key_E);
    QAction* printAction = m_scaffold->addPageAction(listexport::printText(), QStringLiteral("print"),
                                                     QKeySequence(QKeySequence::Print));

    m_list->setSpacing(space::lg);
    m_list->setNothingFound(tr("No Data Found"), RecordListBody::EmptyTable::GivesWay);
    QTableView* table = m_list->table();
    // The label is empty because the table button shows only an icon; its wording comes from the
    // tooltip and accessible text of the action column.
    auto* action = new RowActionDelegate({}, QStringLiteral("delete_outline"), rowbutton::Look::Outlined,
                                         {40, 34}, table);
    setUpRecordView(table, m_model, {tr("Sales"), -1, ActionColumn, action}, 50);
    table->setWordWrap(false);
    // Set after setUpRecordView() so that this column keeps its width of 90 whatever that call
    // chose for the columns.
    table->horizontalHeader()->setSectionResizeMode(ActionColumn, QHeaderView::Fixed);
    table->horizontalHeader()->resizeSection(ActionColumn, 90);
    auto* cardDelegate = new SaleCardDelegate(m_list->cards());
    m_list->setUpCards(m_model, cardDelegate, tr("Sales"));
    // Loaded once per opening: the history has no refresh.
    m_scaffold->setContent(column);

    connect(m_list->searchField(), &QLineEdit::textChanged, m_state, &OurPurchaseState::searchBill);
    connect(m_state, &OurPurchaseState::changed, this, &OurPurchase::render);
    connect(m_state, &OurPurchaseState::recordsChanged, this,
            [this] { m_model->setRecords(m_state->records(), m_state->shown()); });
    // Both buttons pass the row straight to the state, which works because the model is filled
    // from the same shown() list that confirmDelete() looks into.
    connect(action, &RowActionDelegate::triggered, m_state, &OurPurchaseState::confirmDelete);
    connect(cardDelegate, &SaleCardDelegate::triggered, m_state, &OurPurchaseState::confirmDelete);
    connect(exportAction, &QAction::triggered, this,
            [this] { listexport::exportCsv(m_context, QStringLiteral("sales-history"), shownTable()); });
    connect(printAction, &QAction::triggered, this,
            [this, title] { listexport::printTable(m_context, title, shownTable()); });
    connect(m_scaffold, &Scaffold::widthClassChanged, this, &OurPurchase::applyWidthClass);
    m_scaffold->setSearchField(m_list->searchField());
    setFocusProxy(m_list->searchField());
    render();
    // Comes last because the load emits changed() before its first wait, and render() must be
    // connected by then to show it.
    m_state->getUserId();
}

// Covers the rows the search currently shows, without the button column.
csv::Table OurPurchase::shownTable() const {
    // One table for the file and the paper, so the two always hold the same rows and texts.
    return m_model->exportTable({BillColumn, NameColumn, MobileColumn, AmountColumn, DateColumn});
}

// Runs from the constructor's initializer list and, besides returning the card, sets m_total. It
// must therefore have run before the first render(), which writes the figure into that label.
QWidget* OurPurchase::_buildSummaryCard() {
    auto* card = new GradientCard(AppTheme::brand, AppTheme::brand, 14);
    card->setObjectName(QStringLiteral("summaryCard"));
    AppTheme::setRole(card, AppTheme::Role::summaryCard);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(space::xlPlus, space::md, space::xlPlus, space::md);
    layout->setSpacing(space::hair);
    auto* label = new QLabel(tr("Total Sales"), card);
    label->setProperty("role", QStringLiteral("summaryCaption"));
    m_total = new QLabel(card);
    m_total->setProperty("role", QStringLiteral("summaryFigure"));
    layout->addWidget(label);
    layout->addWidget(m_total);
    return card;
}

// The total is the figure of the last successful load, so neither a search nor a deletion changes
// it. The list is updated even while the loading view is up, so it is ready when the content
// appears.
void OurPurchase::render() {
    m_total->setText(QStringLiteral("₹ ") + format::twoDecimals(m_state->totalSales()));
    if (m_state->loading())
        m_scaffold->showLoading();
    else
        m_scaffold->showContent();
    m_list->showRecords(!m_state->shown().isEmpty());
}

// Wide pages get 32 at the sides, 28 above and 24 below; narrow ones get 14 at the sides and top
// and 0 below, letting the cards run to the bottom edge.
void OurPurchase::applyWidthClass() {
    const bool wide = m_scaffold->wide();
    m_list->setWide(wide);
    const int margin = wide ? 32 : 14;
    m_column->setContentsMargins(margin, wide ? 28 : 14, margin, wide ? 24 : 0);
}

#include "our_purchases.moc"
