/*
 * Loads the registered customers, searches them by name or mobile number as the user types, and
 * opens the purchase form for the one chosen. The state object holds the loaded list and a list of
 * matching positions in it; the page copies both into one table model, which the cards, the table,
 * the export and the print-out share. A change flows one way: the state emits matchesChanged to
 * refill the model, then changed to redraw the page around it. A failed load leaves the former
 * customers and search in place.
 */
#include "screens/sales/all_user.h"

#include "app_context.h"
#include "core/log.h"
#include "requests/sales_requests.h"
#include "shell/destinations.h"
#include "shell/list_export.h"
#include "shell/navigator.h"
#include "shell/scaffold.h"
#include "shell/screens.h"
#include "theme/app_theme.h"
#include "widgets/pull_refresh.h"
#include "widgets/record_list_body.h"
#include "widgets/record_table_model.h"
#include "widgets/row_button.h"
#include "widgets/search_field.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The order must match the list in userColumns(), because these values serve as column numbers in
// the delegate, the export and the table's button column.
enum Column { NameColumn, MobileColumn, IdColumn, ActionColumn };
QString unknown() {
    return QCoreApplication::translate("AllUser", "Unknown");
}

// The "Add Purchase" button of a row or card, as assistive technology names it: which customer.
QString addPurchaseName(const Json& record) {
    return QCoreApplication::translate("AllUser", "Add Purchase, %1")
        .arg(json::textOr(record, "name", unknown()));
}

QList<RecordTableModel::Column> userColumns() {
    // The lambda keeps only the pointer to the key, which is enough because the keys passed below
    // are string literals and live as long as the program.
    auto text = [](const char* key, QString fallback) {
        return [key, fallback](const Json& record, int role) -> QVariant {
            if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
                return json::textOr(record, key, fallback);
            // An empty variant for the other roles leaves font, colour and alignment to the view's
            // defaults.
            return {};
        };
    };
    return {
        {QCoreApplication::translate("AllUser", "USER NAME"), text("name", unknown())},
        {QCoreApplication::translate("AllUser", "MOBILE"), text("mobile", QString())},
        {QCoreApplication::translate("AllUser", "ID"), text("id", QString())},
        {QCoreApplication::translate("AllUser", "ACTIONS"),
         [](const Json& record, int role) -> QVariant {
             // The column has no display text, since the delegate draws a button there; only
             // assistive technology gets a text, naming the customer.
             return role == Qt::AccessibleTextRole ? QVariant(addPurchaseName(record)) : QVariant();
         }},
    };
}

// A customer as a card: avatar, name and mobile number, and an "Add" button at the end.
class UserCardDelegate : public CardButtonDelegate {
    Q_OBJECT
public:
    using CardButtonDelegate::CardButtonDelegate;

    // Used for painting and, through buttonRect(), for hit testing, so the drawn button and the
    // one that reacts stay in the same place. With card.right() at 300 and the centre at y 42, the
    // button starts at 212, 24 and measures 72 by 36.
    static QRect addRect(const QRect& item) {
        const QRect card = cardRect(item);
        return QRect(card.right() - 16 - 72, card.center().y() - 18, 72, 36);
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {320, 84}; }

    // Texts are read from the model's columns rather than from the record, so a customer without a
    // name appears as "Unknown" here just as in the table.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect card = paintCard(painter, option);
        const QRect avatar(card.left() + 16, card.center().y() - 22, 44, 44);
        paintAvatar(painter, avatar);

        const QRect button = addRect(option.rect);
        const int textLeft = avatar.right() + 14;
        // The name gets what is left between avatar and button. With the card starting at 0 and
        // the button at 212, the avatar's right() is 59, the text starts at 73 and may be 127
        // wide; a longer name is elided.
        const int textWidth = button.left() - 12 - textLeft;
        painter->setPen(AppTheme::ink);
        painter->setFont(AppTheme::font(TextSize::bodyLarge, QFont::Bold));
        const QString name = index.siblingAtColumn(NameColumn).data().toString();
        const QFontMetrics nameMetrics(painter->font());
        painter->drawText(QRect(textLeft, card.top() + 14, textWidth, 24), Qt::AlignLeft | Qt::AlignVCenter,
                          nameMetrics.elidedText(name, Qt::ElideRight, textWidth));
        painter->setPen(AppTheme::muted);
        painter->setFont(AppTheme::font(TextSize::note));
        painter->drawText(QRect(textLeft, card.top() + 40, textWidth, 22), Qt::AlignLeft | Qt::AlignVCenter,
                          index.siblingAtColumn(MobileColumn).data().toString());
        rowbutton::paint(painter, button, QCoreApplication::translate("AllUser", "Add"),
                         QStringLiteral("add"), rowbutton::Look::Filled, false);
        painter->restore();
    }

    QRect buttonRect(const QRect& item) const override { return addRect(item); }
    // The cast requires the view to show a RecordTableModel directly; a proxy model in between
    // would make it invalid.
    QString buttonName(const QModelIndex& index) const override {
        return addPurchaseName(static_cast<const RecordTableModel*>(index.model())->record(index.row()));
    }
};

} // namespace

AllUserState::AllUserState(Api& api, QObject* parent)
    : QObject(parent)
    , m_api(api) {}

// The page may be closed while the request runs, so the guard is checked before any member is
// touched again. On success the list is applied while m_loading is still true, and the last
// changed() then shows the finished state. Loading ends after a failure too, otherwise the page
// would stay on its loading view.
QCoro::Task<> AllUserState::fetchUsers() {
    m_loading = true;
    Q_EMIT changed();
    QPointer self(this);
    ApiReply reply = co_await requests::sales::allUsers(m_api);
    if (!self)
        co_return;
    if (reply.failed())
        logLine(QStringLiteral("Error: ") + reply.error);
    else if (reply.success())
        applyUsers(std::move(reply.json["data"]));
    m_loading = false;
    Q_EMIT changed();
}

void AllUserState::applyUsers(Json data) {
    if (!data.is_array())
        data = Json::array();
    m_index.clear();
    m_index.reserve(qsizetype(data.size()));
    // Entries are added in the order of the array, since a match is a position that is later used
    // to look up the customer in m_users. The loop has to run before the data is moved away below.
    for (const Json& user : data)
        m_index.add({json::text(json::at(user, "name")), json::text(json::at(user, "mobile"))});
    // A new list goes behind a new pointer instead of changing the old one, so a holder of the
    // former pointer still reads an intact list.
    m_users = std::make_shared<const Json>(std::move(data));
    // A reload keeps the search the field shows, rather than an empty list under a search text.
    onSearch(m_query);
}

// matchesChanged goes out first so that the model already holds the new rows when changed makes
// the page decide between list and "nothing found".
void AllUserState::onSearch(const QString& text) {
    m_query = text;
    m_matches = m_index.matches(text);
    Q_EMIT matchesChanged();
    Q_EMIT changed();
}

AllUser::AllUser(AppContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_state(new AllUserState(context.api(), this))
    , m_scaffold(
          new Scaffold(context, destinations::sellManually, {.text = tr("All Users"), .centred = true}, this))
    , m_model(new RecordTableModel(userColumns(), this))
    , m_column(new QVBoxLayout)
    , m_list(new RecordListBody(tr("Search by name or mobile..."))) {
    setAccessibleName(tr("All Users"));
    m_scaffold->setBackground(AppTheme::listPage);

    auto* content = new QWidget(this);
    content->setLayout(m_column);
    m_column->setSpacing(space::lg);
    const QString title = tr("All Registered Users");
    m_column->addWidget(m_scaffold->wideHeader(title));
    m_column->addWidget(m_list, 1);
    QAction* exportAction = m_scaffold->addPageAction(listexport::actionText(),
                                                      QStringLiteral("file_download"), Qt::CTRL | Qt::Key_E);
    QAction* printAction = m_scaffold->addPageAction(listexport::printText(), QStringLiteral("print"),
                                                     QKeySequence(QKeySequence::Print));
    connect(exportAction, &QAction::triggered, this,
            [this] { listexport::exportCsv(m_context, QStringLiteral("customers"), shownTable()); });
    connect(printAction, &QAction::triggered, this,
            [this, title] { listexport::printTable(m_context, title, shownTable()); });

    m_list->setSpacing(space::lg);
    m_list->setWideSearchPlace([this](QWidget* search) { m_scaffold->addHeaderWidget(search); }, 400);
    // The hint before a search and "No Users Found" read alike, as muted lines that wrap.
    QLabel* line = m_list->line();
    line->setWordWrap(true);
    line->setProperty("role", QStringLiteral("muted"));
    line->setFont(AppTheme::font(TextSize::bodyLarge));
    m_list->setNothingFound(tr("No Users Found"), RecordListBody::EmptyTable::Headings);
    auto* delegate = new UserCardDelegate(m_list->cards());
    m_list->setUpCards(m_model, delegate, tr("Users"));
    auto* action = new RowActionDelegate(tr("Add Purchase"), QStringLiteral("add_shopping_cart"),
                                         rowbutton::Look::Filled, {150, 34}, m_list->table());
    setUpRecordView(m_list->table(), m_model, {tr("Users"), 150, ActionColumn, action}, 52);

    m_scaffold->setContent(content, m_list->cards());
    // Pulling the cards down reloads, and F5 whatever the page shows, the spinner included.
    m_scaffold->setRefreshIn(Scaffold::everyState);

    connect(m_list->searchField(), &QLineEdit::textChanged, m_state, &AllUserState::onSearch);
    connect(m_state, &AllUserState::changed, this, &AllUser::render);
    // The model receives the whole list plus the matching positions, so a search does not copy
    // customer records in this class.
    connect(m_state, &AllUserState::matchesChanged, this,
            [this] { m_model->setRecords(m_state->users(), m_state->matches()); });
    // Both buttons and both activation signals end in the same method, with a row of the shared
    // model as argument.
    connect(delegate, &UserCardDelegate::triggered, this, &AllUser::_goToPurchase);
    connect(action, &RowActionDelegate::triggered, this, &AllUser::_goToPurchase);
    connect(m_list->cards(), &QListView::activated, this,
            [this](const QModelIndex& index) { _goToPurchase(index.row()); });
    connect(m_list->table(), &QTableView::activated, this,
            [this](const QModelIndex& index) { _goToPurchase(index.row()); });
    // fetchUsers() also returns normally after a failed request, so the indicator ends in either
    // case. The page can be gone by then, hence the check before m_scaffold is used.
    connect(m_scaffold->refresher(), &PullToRefresh::refreshRequested, this, [this]() -> QCoro::Task<> {
        QPointer self(this);
        co_await m_state->fetchUsers();
        if (self)
            m_scaffold->refresher()->setRefreshing(false);
    });
    connect(m_scaffold, &Scaffold::widthClassChanged, this, &AllUser::applyWidthClass);
    m_scaffold->setSearchField(m_list->searchField());
    setFocusProxy(m_list->searchField());
    // m_loading starts out true, so this first call shows the loading view. The fetch comes last
    // because it emits changed() before its first wait, and the connections above must exist by
    // then. Dropping the returned task does not cancel it, as QCoro starts a task at once and lets
    // it run on.
    render();
    m_state->fetchUsers();
}

void AllUser::render() {
    // A reload asked for by pulling keeps the list in view under the refresh indicator.
    if (m_state->loading() && !m_scaffold->refresher()->refreshing()) {
        m_scaffold->showLoading();
        return;
    }
    // Only when coming from another state: showing the content ends the refresh indicator, which a
    // reload in place keeps until its answer is in.
    if (m_scaffold->contentState() != Scaffold::ContentState::Content)
        m_scaffold->showContent();
    // The query is tested before the matches, because an empty search matches no one either and
    // would otherwise read as "No Users Found".
    if (m_state->query().isEmpty())
        m_list->showText(tr("Please search by name or mobile to see user data"));
    else
        m_list->showRecords(!m_state->matches().isEmpty());
}

// The model holds the current matches only, so the output follows the search. The action column is
// left out, having nothing but a button to offer.
csv::Table AllUser::shownTable() const {
    // One table for the file and the paper, so the two always hold the same rows and texts.
    return m_model->exportTable({NameColumn, MobileColumn, IdColumn});
}

// The row counts within the matches shown, not within the full list, and the model does the
// translation. A null record ends the call without opening a form.
void AllUser::_goToPurchase(int row) {
    const Json& user = m_model->record(row);
    if (user.is_null())
        return;
    m_context.navigator().push(m_context.screens().purchaseForm(json::text(json::at(user, "id")),
                                                                json::text(json::at(user, "name")),
                                                                json::text(json::at(user, "mobile"))));
}

// Wide pages get margins of 32 at the sides and 28 above and below. Narrow ones get 14 at the
// sides and top but 0 at the bottom, so the cards can scroll to the page's edge.
void AllUser::applyWidthClass() {
    const bool wide = m_scaffold->wide();
    m_list->setWide(wide);
    const int margin = wide ? 32 : 14;
    m_column->setContentsMargins(margin, wide ? 28 : 14, margin, wide ? 28 : 0);
}

#include "all_user.moc"
