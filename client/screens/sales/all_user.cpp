#include "screens/sales/all_user.h"

#include "app_context.h"
#include "core/log.h"
#include "shell/destinations.h"
#include "shell/list_export.h"
#include "shell/navigator.h"
#include "shell/scaffold.h"
#include "shell/screens.h"
#include "theme/app_theme.h"
#include "widgets/pull_refresh.h"
#include "widgets/record_table_model.h"
#include "widgets/row_button.h"
#include "widgets/search_field.h"
#include "widgets/spinner.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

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
    auto text = [](const char* key, QString fallback) {
        return [key, fallback](const Json& record, int role) -> QVariant {
            if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
                return json::textOr(record, key, fallback);
            return {};
        };
    };
    return {
        {QCoreApplication::translate("AllUser", "USER NAME"), text("name", unknown())},
        {QCoreApplication::translate("AllUser", "MOBILE"), text("mobile", QString())},
        {QCoreApplication::translate("AllUser", "ID"), text("id", QString())},
        {QCoreApplication::translate("AllUser", "ACTIONS"),
         [](const Json& record, int role) -> QVariant {
             return role == Qt::AccessibleTextRole ? QVariant(addPurchaseName(record)) : QVariant();
         }},
    };
}

// A customer as a card: avatar, name and mobile number, and an "Add" button at the end.
class UserCardDelegate : public CardButtonDelegate {
    Q_OBJECT
public:
    using CardButtonDelegate::CardButtonDelegate;

    static QRect addRect(const QRect& item) {
        const QRect card = cardRect(item);
        return QRect(card.right() - 16 - 72, card.center().y() - 18, 72, 36);
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {320, 84}; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect card = paintCard(painter, option);
        const QRect avatar(card.left() + 16, card.center().y() - 22, 44, 44);
        paintAvatar(painter, avatar);

        const QRect button = addRect(option.rect);
        const int textLeft = avatar.right() + 14;
        const int textWidth = button.left() - 12 - textLeft;
        painter->setPen(AppTheme::ink);
        painter->setFont(AppTheme::font(12, QFont::Bold));
        const QString name = index.siblingAtColumn(NameColumn).data().toString();
        const QFontMetrics nameMetrics(painter->font());
        painter->drawText(QRect(textLeft, card.top() + 14, textWidth, 24), Qt::AlignLeft | Qt::AlignVCenter,
                          nameMetrics.elidedText(name, Qt::ElideRight, textWidth));
        painter->setPen(AppTheme::muted);
        painter->setFont(AppTheme::font(10));
        painter->drawText(QRect(textLeft, card.top() + 40, textWidth, 22), Qt::AlignLeft | Qt::AlignVCenter,
                          index.siblingAtColumn(MobileColumn).data().toString());
        rowbutton::paint(painter, button, QCoreApplication::translate("AllUser", "Add"),
                         QStringLiteral("add"), rowbutton::Look::Filled, false);
        painter->restore();
    }

    QRect buttonRect(const QRect& item) const override { return addRect(item); }
    QString buttonName(const QModelIndex& index) const override {
        return addPurchaseName(static_cast<const RecordTableModel*>(index.model())->record(index.row()));
    }
};

QLabel* centredText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setProperty("role", QStringLiteral("muted"));
    label->setFont(AppTheme::font(12));
    return label;
}

} // namespace

AllUserState::AllUserState(AppContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context) {}

QCoro::Task<> AllUserState::fetchUsers() {
    m_loading = true;
    Q_EMIT changed();
    QPointer self(this);
    ApiReply reply = co_await m_context.api().get(QStringLiteral("alluserdata.php"));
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
    for (const Json& user : data)
        m_index.add({json::text(json::at(user, "name")), json::text(json::at(user, "mobile"))});
    m_users = std::make_shared<const Json>(std::move(data));
    // A reload keeps the search the field shows, rather than an empty list under a search text.
    onSearch(m_query);
}

void AllUserState::onSearch(const QString& text) {
    m_query = text;
    m_matches = m_index.matches(text);
    Q_EMIT matchesChanged();
    Q_EMIT changed();
}

AllUser::AllUser(AppContext& context, QWidget* parent)
    : ResponsivePage(parent)
    , m_context(context)
    , m_state(new AllUserState(context, this))
    , m_scaffold(new Scaffold(context, destinations::sellManually, {tr("All Users"), true, true}, this))
    , m_model(new RecordTableModel(userColumns(), this))
    , m_header(new QWidget(this))
    , m_title(new QLabel(tr("All Registered Users"), m_header))
    , m_search(new SearchField(tr("Search by name or mobile..."), m_header))
    , m_body(new QStackedWidget(this))
    , m_spinner(Spinner::centred(m_body))
    , m_hint(centredText(tr("Please search by name or mobile to see user data"), m_body))
    , m_empty(centredText(tr("No Users Found"), m_body))
    , m_refresh(new PullToRefresh(m_body))
    , m_cards(new QListView(m_refresh))
    , m_table(new QTableView(m_body)) {
    setAccessibleName(tr("All Users"));
    m_scaffold->setBackground(AppTheme::listPage);

    auto* content = new QWidget(this);
    m_column = new QVBoxLayout(content);
    m_column->setSpacing(16);
    auto* headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    m_title->setFont(AppTheme::font(20, QFont::Bold));
    m_title->setProperty("role", QStringLiteral("pageTitle"));
    headerRow->addWidget(m_title, 1);
    QAction* exportAction = m_scaffold->addPageAction(listexport::actionText(),
                                                      QStringLiteral("file_download"), Qt::CTRL | Qt::Key_E);
    m_export = Scaffold::pageActionButton(exportAction, m_header);
    headerRow->addWidget(m_export);
    QAction* printAction = m_scaffold->addPageAction(listexport::printText(), QStringLiteral("print"),
                                                     QKeySequence(QKeySequence::Print));
    m_print = Scaffold::pageActionButton(printAction, m_header);
    headerRow->addWidget(m_print);
    headerRow->addWidget(m_search);
    connect(exportAction, &QAction::triggered, this,
            [this] { listexport::exportCsv(m_context, QStringLiteral("customers"), shownTable()); });
    connect(printAction, &QAction::triggered, this,
            [this] { listexport::printTable(m_context, m_title->text(), shownTable()); });
    m_column->addWidget(m_header);
    m_column->addWidget(m_body, 1);

    auto* delegate = new UserCardDelegate(m_cards);
    m_cards->setModel(m_model);
    m_cards->setModelColumn(NameColumn);
    m_cards->setItemDelegate(delegate);
    m_cards->setUniformItemSizes(true);
    m_cards->setFrameShape(QFrame::NoFrame);
    m_cards->setSelectionMode(QAbstractItemView::NoSelection);
    m_cards->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_cards->setMouseTracking(true);
    m_cards->setProperty("role", QStringLiteral("cardList"));
    m_cards->setAccessibleName(tr("Users"));
    m_refresh->setContent(m_cards);
    rowbutton::exposeButtons(m_cards);

    auto* action = new RowActionDelegate(tr("Add Purchase"), QStringLiteral("add_shopping_cart"),
                                         rowbutton::Look::Filled, {150, 34}, m_table);
    setUpRecordView(m_table, m_model, {tr("Users"), 150, ActionColumn, action}, 52);

    for (QWidget* page : {m_spinner, static_cast<QWidget*>(m_hint), static_cast<QWidget*>(m_empty),
                          static_cast<QWidget*>(m_refresh), static_cast<QWidget*>(m_table)})
        m_body->addWidget(page);
    m_scaffold->setContent(content);

    connect(m_search, &QLineEdit::textChanged, m_state, &AllUserState::onSearch);
    connect(m_state, &AllUserState::changed, this, &AllUser::render);
    connect(m_state, &AllUserState::matchesChanged, this,
            [this] { m_model->setRecords(m_state->users(), m_state->matches()); });
    connect(delegate, &UserCardDelegate::triggered, this, &AllUser::_goToPurchase);
    connect(action, &RowActionDelegate::triggered, this, &AllUser::_goToPurchase);
    connect(m_cards, &QListView::activated, this,
            [this](const QModelIndex& index) { _goToPurchase(index.row()); });
    connect(m_table, &QTableView::activated, this,
            [this](const QModelIndex& index) { _goToPurchase(index.row()); });
    connect(m_refresh, &PullToRefresh::refreshRequested, this, [this]() -> QCoro::Task<> {
        QPointer self(this);
        co_await m_state->fetchUsers();
        if (self)
            m_refresh->setRefreshing(false);
    });
    setFocusProxy(m_search);
    render();
    m_state->fetchUsers();
}

void AllUser::render() {
    QWidget* shown = nullptr;
    if (m_state->loading() && !m_refresh->refreshing())
        shown = m_spinner;
    else if (m_state->query().isEmpty())
        shown = m_hint;
    else if (wide())
        shown = m_table;
    else
        shown = m_state->matches().isEmpty() ? static_cast<QWidget*>(m_empty) : m_refresh;
    m_body->setCurrentWidget(shown);
}

csv::Table AllUser::shownTable() const {
    // One table for the file and the paper, so the two always hold the same rows and texts.
    return m_model->exportTable({NameColumn, MobileColumn, IdColumn});
}

void AllUser::_goToPurchase(int row) {
    const Json& user = m_model->record(row);
    if (user.is_null())
        return;
    m_context.navigator().push(m_context.screens().purchaseForm(json::text(json::at(user, "id")),
                                                                json::text(json::at(user, "name")),
                                                                json::text(json::at(user, "mobile"))));
}

void AllUser::applyWidthClass(WidthClass widthClass) {
    const bool wideLayout = widthClass == WidthClass::Desktop;
    m_title->setVisible(wideLayout);
    m_export->setVisible(wideLayout);
    m_print->setVisible(wideLayout);
    m_search->setMinimumWidth(wideLayout ? 400 : 0);
    m_search->setMaximumWidth(wideLayout ? 400 : QWIDGETSIZE_MAX);
    const int margin = wideLayout ? 32 : 14;
    m_column->setContentsMargins(margin, wideLayout ? 28 : 14, margin, wideLayout ? 28 : 0);
    render();
}

#include "all_user.moc"
