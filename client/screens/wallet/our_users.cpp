/*
 * Lists a party's customers with their amounts, as cards that open on a narrow window and as a
 * table on a wide one, and leads from a customer to the purchase form. Our_UsersState loads the
 * records, indexes them by name and mobile, and keeps the positions that match the search in
 * m_shown. It emits changed(), upon which Our_Users::render() hands the records and positions to
 * the model of the layout on screen. CustomerCardDelegate paints the cards and turns clicks and
 * keys into opening, closing or purchasing. A customer is identified by position in the full list,
 * since row numbers shift with each search.
 */
#include "screens/wallet/our_users.h"

#include "app_context.h"
#include "core/format.h"
#include "core/log.h"
#include "core/points_statement.h"
#include "platform/qt_workarounds/table_column_repaint.h"
#include "requests/wallet_requests.h"
#include "shell/destinations.h"
#include "shell/list_export.h"
#include "shell/navigator.h"
#include "shell/scaffold.h"
#include "shell/screens.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/pull_refresh.h"
#include "widgets/record_list_body.h"
#include "widgets/record_table_model.h"
#include "widgets/row_button.h"
#include "widgets/search_field.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QColor& availableGreen = AppTheme::success;

constexpr int cardMargin = 6;
constexpr int headerHeight = 72;
constexpr int amountRowHeight = 34;
constexpr int buttonHeight = 42;
// The height an open card gains: three amount rows of 34, a gap of 8, the button of 42 and 16
// below it make 168. purchaseButtonRect() and paint() lay out the same parts, so a change to one
// of these numbers has to reach all three.
constexpr int expandedExtra = 3 * amountRowHeight + 8 + buttonHeight + 16;
// The wide table's "ACTIONS" column.
constexpr int actionColumn = 5;

QString username(const Json& record) {
    return json::textOr(record, "username", QCoreApplication::translate("Our_Users", "Unknown"));
}
QString mobile(const Json& record) {
    return json::text(json::at(record, "mobile"));
}
const Json& wallet(const Json& record) {
    return json::at(record, "wallet");
}
// The "Purchase" button of a row or an open card, as assistive technology names it.
QString purchaseName(const Json& record) {
    return QCoreApplication::translate("Our_Users", "Purchase, %1").arg(username(record));
}

// Built on the first call and then shared. It has to wait until then because a QPixmap may not be
// created before the QGuiApplication exists. The cards and the table draw it at 18 by 18, which
// leaves enough pixels for a display scaled to 200%.
const QPixmap& coinPixmap() {
    static const QPixmap coin = QPixmap(QStringLiteral(":/images/coins.png"))
                                    .scaled(36, 36, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return coin;
}

// Answers one table cell by role: the amount, the coin beside it and the text colour. The holder
// is the object that has the key, which is the record itself for purchases and receipts and its
// wallet for the available amount.
QVariant amountCell(const Json& holder, const char* key, int role, const QColor& colour = {}) {
    switch (role) {
    case Qt::DisplayRole:
        return statement::amountAsReceived(holder, key);
    case Qt::DecorationRole: {
        static const QIcon coin(coinPixmap());
        return coin;
    }
    case Qt::ForegroundRole:
        // An invalid colour, the default, gives an empty variant, and the view then uses its own
        // text colour.
        return colour.isValid() ? QVariant(colour) : QVariant();
    default:
        return {};
    }
}

} // namespace

// Starts with an empty array rather than a null pointer, so index() and readers of the list can
// dereference it before the first answer.
Our_UsersState::Our_UsersState(Api& api, SessionStore& session, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_session(session)
    , m_users(std::make_shared<const Json>(Json::array())) {}

// Reads the party once for the screen. A refresh calls fetchUsers() directly and so reuses the
// stored id.
void Our_UsersState::loadUserId() {
    m_partyId = m_session.partyId().value_or(QString());
    fetchUsers();
}

// Loads the list and emits changed() twice, first to show the loading view and then to show the
// result. A failed request or an answer without a list leaves the previous records and their
// matches in place, so the last good list comes back on screen.
QCoro::Task<> Our_UsersState::fetchUsers() {
    m_loading = true;
    Q_EMIT changed();
    QPointer self(this);
    const ApiReply reply = co_await requests::wallet::partyUsers(m_api, m_partyId);
    // Closing the screen while the request is out destroys this object, and the members below may
    // then no longer be touched.
    if (!self)
        co_return;
    const Json& users = json::at(reply.json, "users");
    if (reply.failed()) {
        logLine(QStringLiteral("API Error: ") + reply.error);
    } else if (reply.success()) {
        if (users.is_array()) {
            // The search text stays in its field but is not applied again: a reload shows everyone.
            m_users = std::make_shared<const Json>(users);
            // Must run after the new list is stored and before the matches are taken, as m_shown
            // holds positions in exactly this list.
            index();
            m_shown = m_index.matches(QString());
        } else {
            logLine(QStringLiteral("API Error: \"users\" is not a list"));
        }
    }
    // Reached on success and failure alike; a return further up, other than for a destroyed
    // object, would leave the screen loading.
    m_loading = false;
    Q_EMIT changed();
}

// Adds one entry per user in list order, without skipping users that lack a name or number, so
// that entry n of the index is always user n of the list.
void Our_UsersState::index() {
    m_index.clear();
    m_index.reserve(qsizetype(m_users->size()));
    for (const Json& user : *m_users)
        m_index.add({json::text(json::at(user, "username"))}, {json::text(json::at(user, "mobile"))});
}

// Runs on each change of the search field, and works on the index alone without a request.
void Our_UsersState::filterUsers(const QString& text) {
    m_search = text;
    QList<int> shown = m_index.matches(text);
    // A keystroke that shows the same customers ("a" when all names have one) repaints nothing.
    if (shown == m_shown)
        return;
    m_shown = std::move(shown);
    Q_EMIT changed();
}

CustomerCardDelegate::CustomerCardDelegate(QObject* parent)
    : CardButtonDelegate(parent) {}

// The cast is unchecked: the delegate must be used on a RecordTableModel directly, not through a
// proxy model.
static const Json& recordAt(const QModelIndex& index) {
    return static_cast<const RecordTableModel*>(index.model())->record(index.row());
}

// Turns a row of the view into a position in the full list. After a search that shows records 4
// and 9, row 1 stands for record 9.
static int recordIndexAt(const QModelIndex& index) {
    return static_cast<const RecordTableModel*>(index.model())->recordIndex(index.row());
}

// Open cards are remembered by record position, so a card stays open when a search moves it to
// another row. remove() returns false when the card was closed, and the insert then opens it.
void CustomerCardDelegate::toggle(const QModelIndex& index) {
    const int record = recordIndexAt(index);
    if (!m_expanded.remove(record))
        m_expanded.insert(record);
    // Without this signal the view would keep the old row height and the opened part would not
    // fit.
    Q_EMIT sizeHintChanged(index);
}

bool CustomerCardDelegate::isExpanded(const QModelIndex& index) const {
    return expanded(recordIndexAt(index));
}

// A closed card has no button, so the button exists exactly while the card is open.
bool CustomerCardDelegate::hasButton(const QModelIndex& index) const {
    return expanded(recordIndexAt(index));
}

QString CustomerCardDelegate::buttonName(const QModelIndex& index) const {
    return purchaseName(recordAt(index));
}

// Shared by paint() and editorEvent(), so the area that reacts is the one that is drawn. For an
// item whose top is 0 the card starts at 6 and the button at 6 + 72 + 102 + 8 = 188; it ends at
// 230, 16 above the card's lower edge at 246.
QRect CustomerCardDelegate::purchaseButtonRect(const QRect& item) const {
    const QRect card = item.adjusted(0, cardMargin, 0, -cardMargin);
    return {card.left() + 16, card.top() + headerHeight + 3 * amountRowHeight + 8, card.width() - 32,
            buttonHeight};
}

// The order matters: paint() pairs these texts by position with its labels and colours the third
// one green.
QStringList CustomerCardDelegate::amountTexts(const Json& record) {
    return {format::twoDecimals(json::number(json::at(record, "purchase_amount"))),
            format::twoDecimals(json::number(json::at(record, "receive_amount"))),
            format::twoDecimals(json::number(json::at(wallet(record), "available_amount")))};
}

// A closed card takes 72 + 12 = 84 and an open one 72 + 168 + 12 = 252. The width is just a hint;
// painting uses the width the view grants.
QSize CustomerCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    const int height = headerHeight + (expanded(recordIndexAt(index)) ? expandedExtra : 0) + 2 * cardMargin;
    return {320, height};
}

// Draws the header for all cards, then the amounts and the button for an open one. The painter is
// shared with the other items, hence the save and restore around the changes to pen, font and
// render hint.
void CustomerCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const Json& record = recordAt(index);
    const bool open = expanded(recordIndexAt(index));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The card fills the item's width (the page column gives the margins) and grows when open.
    const QRectF card = QRectF(option.rect).adjusted(0.5, cardMargin, -0.5, -cardMargin);
    paintCard(painter, option, card);

    const QRectF avatar(card.left() + 16, card.top() + 14, 44, 44);
    paintAvatar(painter, avatar);

    // The width leaves out the avatar, its margins and 52 for the arrow. On a card 319 wide the
    // texts run from 74 to 267 and the arrow's box starts at 271, so a long name is cut with an
    // ellipsis before it reaches the arrow.
    const QRectF texts(avatar.right() + 14, card.top() + 14, card.width() - 44 - 16 - 14 - 52, 44);
    painter->setPen(AppTheme::ink);
    painter->setFont(AppTheme::font(TextSize::bodyLarge, QFont::Bold));
    painter->drawText(
        texts.adjusted(0, 0, 0, -22), Qt::AlignLeft | Qt::AlignVCenter,
        painter->fontMetrics().elidedText(username(record), Qt::ElideRight, int(texts.width())));
    painter->setPen(AppTheme::muted);
    painter->setFont(AppTheme::font(TextSize::note));
    painter->drawText(texts.adjusted(0, 22, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, mobile(record));
    painter->setFont(AppTheme::iconFont(26));
    painter->drawText(QRectF(card.right() - 48, card.top() + 14, 36, 44), Qt::AlignCenter,
                      icons::glyph(open ? QStringLiteral("expand_less") : QStringLiteral("expand_more")));

    if (open) {
        const QStringList texts = amountTexts(record);
        const QString labels[] = {QCoreApplication::translate("Our_Users", "Purchase"),
                                  QCoreApplication::translate("Our_Users", "Receive"),
                                  QCoreApplication::translate("Our_Users", "Available")};
        qreal y = card.top() + headerHeight;
        painter->setPen(AppTheme::rule);
        painter->drawLine(QPointF(card.left() + 16, y - 2), QPointF(card.right() - 16, y - 2));
        for (int i = 0; i < 3; ++i) {
            const QRectF row(card.left() + 20, y, card.width() - 40, amountRowHeight);
            painter->setPen(AppTheme::inkMid);
            painter->setFont(AppTheme::font(TextSize::body));
            painter->drawText(row, Qt::AlignLeft | Qt::AlignVCenter, labels[i]);
            painter->setFont(AppTheme::font(TextSize::body, QFont::Bold));
            const QString& text = texts[i];
            // Measured after the bold font is set, since the coin's place depends on the width of
            // the text as drawn.
            const int width = painter->fontMetrics().horizontalAdvance(text);
            painter->setPen(i == 2 ? availableGreen : AppTheme::ink);
            painter->drawText(row, Qt::AlignRight | Qt::AlignVCenter, text);
            // The coin is 18 wide and starts 24 left of the amount, which leaves a gap of 6
            // whatever the amount's length.
            painter->drawPixmap(QRectF(row.right() - width - 24, row.center().y() - 9, 18, 18), coinPixmap(),
                                QRectF(coinPixmap().rect()));
            y += amountRowHeight;
        }
        rowbutton::paint(painter, purchaseButtonRect(option.rect),
                         QCoreApplication::translate("Our_Users", "Purchase"),
                         QStringLiteral("add_shopping_cart"), rowbutton::Look::Filled,
                         (option.state & QStyle::State_MouseOver) != 0);
    }
    painter->restore();
}

// Returns true for the events it has used. Clicks on the amount rows of an open card fall through
// to false and change nothing.
bool CustomerCardDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // The button counts only on an open card, because its rectangle can be computed for a
        // closed one too and would then lie over the cards below.
        if (expanded(recordIndexAt(index)) &&
            purchaseButtonRect(option.rect).contains(mouse->position().toPoint())) {
            press(index);
            return true;
        }
        // The header zone includes the margin above the card: for an item at y = 100 a release
        // above y = 178 toggles it.
        if (mouse->position().y() < option.rect.top() + cardMargin + headerHeight) {
            toggle(index);
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter opens and closes a card; with Ctrl it starts the purchase of an open one.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space) {
            // On a closed card Ctrl+Enter opens it instead, so a purchase is never started from a
            // button that is not on screen. Space behaves like Enter.
            if ((key->modifiers() & Qt::ControlModifier) && expanded(recordIndexAt(index)))
                press(index);
            else
                toggle(index);
            return true;
        }
    }
    return false;
}

// Creates both layouts up front, each with its own model over the same records. The list model has
// a single column that supplies just an accessible text, because the delegate paints the card from
// the record itself. The table model's column order is fixed by actionColumn and by the export's
// column numbers, so a column added or moved means changing those as well.
Our_Users::Our_Users(AppContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_state(new Our_UsersState(context.api(), context.session(), this))
    , m_scaffold(new Scaffold(context, destinations::customerWallet,
                              {.text = tr("Our Users"), .centred = true}, this))
    , m_column(new QVBoxLayout)
    , m_list(new RecordListBody(tr("Search by name or mobile...")))
    , m_cards(new CustomerCardDelegate(this))
    , m_listModel(new RecordTableModel({{tr("Customer"),
                                         [](const Json& r, int role) {
                                             return role == Qt::AccessibleTextRole
                                                        ? QVariant(username(r) + QStringLiteral(", ") +
                                                                   mobile(r))
                                                        : QVariant();
                                         }}},
                                       this))
    , m_tableModel(new RecordTableModel(
          {{tr("USER NAME"),
            [](const Json& r, int role) {
                return role == Qt::DisplayRole || role == Qt::AccessibleTextRole ? QVariant(username(r))
                                                                                 : QVariant();
            }},
           {tr("MOBILE"),
            [](const Json& r, int role) {
                return role == Qt::DisplayRole ? QVariant(mobile(r)) : QVariant();
            }},
           {tr("PURCHASE"), [](const Json& r, int role) { return amountCell(r, "purchase_amount", role); }},
           {tr("RECEIVE"), [](const Json& r, int role) { return amountCell(r, "receive_amount", role); }},
           {tr("AVAILABLE"),
            [](const Json& r, int role) {
                return amountCell(wallet(r), "available_amount", role, availableGreen);
            }},
           {tr("ACTIONS"),
            [](const Json& r, int role) {
                // No display text, as the button in this column is drawn by a delegate; the name
                // is there for screen readers.
                return role == Qt::AccessibleTextRole ? QVariant(purchaseName(r)) : QVariant();
            }}},
          this)) {
    setAccessibleName(tr("Customer Wallet"));
    m_scaffold->setBackground(AppTheme::walletPage);

    auto* column = new QWidget;
    column->setLayout(m_column);
    m_column->setSpacing(space::md);
    m_column->addWidget(m_scaffold->wideHeader(tr("Our Party Users")));
    m_column->addWidget(m_list, 1);
    QAction* exportAction = m_scaffold->addPageAction(listexport::actionText(),
                                                      QStringLiteral("file_download"), Qt::CTRL | Qt::Key_E);
    // From the table's columns in both layouts: the compact list's model holds no amounts.
    connect(exportAction, &QAction::triggered, this, [this] {
        // The list and matches are passed from the state because render() fills the table's model
        // only in the wide layout. Columns 0 to 4 are the data; the ACTIONS column is left out.
        listexport::exportCsv(m_context, QStringLiteral("customer-wallet"),
                              m_tableModel->exportTable({0, 1, 2, 3, 4}, m_state->users(), m_state->shown()));
    });

    m_list->setSpacing(space::md);
    m_list->setWideSearchPlace([this](QWidget* search) { m_scaffold->addHeaderWidget(search); }, 400);
    m_list->setNothingFound(tr("No Users Found"), RecordListBody::EmptyTable::Headings);
    m_list->setUpCards(m_listModel, m_cards, tr("Customers"), false);

    auto* actions = new RowActionDelegate(tr("Purchase"), QStringLiteral("add_shopping_cart"),
                                          rowbutton::Look::Filled, QSize(120, 34), this);
    // A flat table of fixed rows: a search that shows all 100,000 customers again lays out no row.
    QTableView* table = m_list->table();
    setUpRecordView(table, m_tableModel, {tr("Customers"), 130, actionColumn, actions}, 52);
    qtworkarounds::paintResizedColumnsOnce(table);
    keepHeadingsThroughSearches(table, m_tableModel);
    table->setIconSize(QSize(18, 18));
    table->setProperty("role", QStringLiteral("walletTable"));
    // The row comes from the table and is looked up in the table's model. The cards below use
    // their own model, since the two can hold different matches and the same row number could mean
    // another customer.
    connect(actions, &RowActionDelegate::triggered, this,
            [this](int row) { _goToPurchase(m_tableModel->record(row)); });
    connect(m_cards, &CustomerCardDelegate::purchaseRequested, this,
            [this](int row) { _goToPurchase(m_listModel->record(row)); });

    m_scaffold->setContent(column, m_list->cards());
    // Pulling the cards down reloads, and F5 whatever the page shows, the spinner included.
    m_scaffold->setRefreshIn(Scaffold::everyState);

    m_scaffold->setSearchField(m_list->searchField());
    connect(m_list->searchField(), &QLineEdit::textChanged, m_state, &Our_UsersState::filterUsers);
    connect(m_scaffold->refresher(), &PullToRefresh::refreshRequested, m_state, &Our_UsersState::fetchUsers);
    connect(m_state, &Our_UsersState::changed, this, &Our_Users::render);
    connect(m_scaffold, &Scaffold::widthClassChanged, this, &Our_Users::applyWidthClass);
    render();
    // Comes last because fetchUsers() emits changed() before it first waits, so render() already
    // runs within this call.
    m_state->loadUserId();
}

PullToRefresh& Our_Users::refresher() const {
    return *m_scaffold->refresher();
}

// Hands over texts instead of the record, whose reference points into the model's current list and
// need not outlast a reload.
void Our_Users::_goToPurchase(const Json& record) {
    m_context.navigator().push(m_context.screens().purchaseForm(json::text(json::at(record, "user_id")),
                                                                json::text(json::at(record, "username")),
                                                                json::text(json::at(record, "mobile"))));
}

// Runs on each changed() and on a switch of layout. While a load is under way it shows the loading
// view and leaves the models as they are.
void Our_Users::render() {
    if (m_state->loading()) {
        m_scaffold->showLoading();
        return;
    }
    m_scaffold->showContent();
    const bool wide = m_scaffold->wide();
    // Passing false covers both an empty party and a search without a match, as both leave no
    // positions to show.
    m_list->showRecords(!m_state->shown().isEmpty());
    // Only the view on screen follows each keystroke; the other catches up when the layout switches.
    (wide ? m_tableModel : m_listModel)->setRecords(m_state->users(), m_state->shown());
    // Laid out now rather than at its next paint: the scroll bar then takes its new range before the
    // window paints, and one pass paints the rows and the scroll bar, not the rows twice.
    if (wide && m_list->table()->isVisible())
        m_list->table()->doItemsLayout();
}

// Switches the list and the margins first and then renders, so that the layout coming into view
// receives the matches it missed while hidden.
void Our_Users::applyWidthClass() {
    const bool wide = m_scaffold->wide();
    m_list->setWide(wide);
    m_column->setContentsMargins(wide ? 32 : 16, wide ? 28 : 14, wide ? 32 : 16, 16);
    // During a load there is nothing to hand over yet; the changed() that ends it renders for the
    // width in force by then.
    if (!m_state->loading())
        render();
}
