#include "screens/engagement/celebration/celebration.h"

#include "app_context.h"
#include "core/log.h"
#include "platform/dialogs.h"
#include "platform/pickers.h"
#include "requests/engagement_requests.h"
#include "screens/engagement/celebration/celebration_list.h"
#include "screens/engagement/celebration/greeting_dialog.h"
#include "screens/engagement/celebration/pill_button.h"
#include "shell/destinations.h"
#include "shell/list_export.h"
#include "shell/messenger.h"
#include "shell/scaffold.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/card.h"
#include "widgets/figures.h"
#include "widgets/flow_layout.h"
#include "widgets/pull_refresh.h"
#include "widgets/spinner.h"

#include <QAction>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Both dates are handed to the picker as the ends of its range. setDate() does not check them
// again.
const QDate firstSelectableDate(2000, 1, 1);
const QDate lastSelectableDate(2101, 1, 1);

// The locale is fixed, so month names stay English whatever the system language: 5 March 2024
// shows as "05 Mar 2024". This form is for display; fetchUrl() sends ISO dates.
QString shownDate(QDate date) {
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QStringLiteral("dd MMM yyyy"));
}

// A list member the backend may leave out: missing or null counts as empty; anything else but a list
// makes the whole answer unreadable.
bool readList(const Json& value, QList<Json>* list) {
    // Cleared before the checks, so a false return leaves an empty list, never old entries. The
    // records themselves are not checked here, which is why the bulk run tests each one for being
    // an object.
    list->clear();
    if (value.is_null())
        return true;
    if (!value.is_array())
        return false;
    list->reserve(qsizetype(value.size()));
    for (const Json& record : value)
        list->append(record);
    return true;
}

} // namespace

CelebrationScreenState::CelebrationScreenState(AppContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context) {}

// Counts running work instead of holding a flag, because a bulk run wraps single uploads: the
// count goes 1, 2, 1, 2, 1, 0 for two records, and the page stays busy until the 0. Each true
// needs its matching false, or the page would remain on the loading view. changed() goes out even
// when m_busy keeps its value.
void CelebrationScreenState::setBusy(bool busy) {
    m_loads += busy ? 1 : -1;
    m_busy = m_loads > 0;
    Q_EMIT changed();
}

QCoro::Task<> CelebrationScreenState::fetchData() {
    setBusy(true);
    QPointer self(this);
    std::optional<requests::engagement::Days> days;
    if (m_filter == QLatin1String("custom") && m_fromDate.isValid() && m_toDate.isValid())
        days = requests::engagement::Days{m_fromDate, m_toDate};
    const ApiReply reply = co_await requests::engagement::celebrationDates(m_context.api(), m_filter, days);
    if (!self)
        co_return;
    if (reply.failed()) {
        _showSnack(tr("Error: %1").arg(reply.error));
    } else if (reply.success()) {
        QList<Json> birthdays;
        QList<Json> anniversaries;
        if (!readList(json::at(reply.json, "dob_users"), &birthdays) ||
            !readList(json::at(reply.json, "anniversary_users"), &anniversaries)) {
            _showSnack(tr("Error: the answer's celebration lists are not lists"));
        } else {
            m_birthdays = std::move(birthdays);
            m_anniversaries = std::move(anniversaries);
            ++m_listVersion;
        }
    } else {
        _showSnack(reply.message(tr("Failed to fetch data")));
    }
    setBusy(false);
}

void CelebrationScreenState::chooseFilter(const QString& filter) {
    m_filter = filter;
    // The returned task is not awaited. A QCoro task starts at once, so setBusy(true) has already
    // emitted changed(), and the pills match the new filter, before this call returns; the rest
    // runs when the reply arrives.
    fetchData();
}

// Clears both dates as well as the filter, so that the next single date picked does not pair up
// with a forgotten one.
void CelebrationScreenState::resetPeriod() {
    m_fromDate = {};
    m_toDate = {};
    m_filter = QStringLiteral("today");
    fetchData();
}

QCoro::Task<> CelebrationScreenState::_selectDate(Which which) {
    QPointer self(this);
    // The picker opens on today, taken from the context's clock, and not on the date the tile
    // already shows.
    const std::optional<QDate> picked = co_await m_context.pickers().pickDate(
        m_context.clock().now().date(), firstSelectableDate, lastSelectableDate);
    if (!self || !picked)
        co_return;
    setDate(which, *picked);
}

// Stores one end of the period and loads once both ends are known. With just a From date the tile
// is redrawn and the filter stays as it was; adding a To date switches to "custom" and fetches.
// Later changes to either date fetch again.
void CelebrationScreenState::setDate(Which which, QDate date) {
    (which == Which::From ? m_fromDate : m_toDate) = date;
    if (m_fromDate.isValid() && m_toDate.isValid()) {
        m_filter = QStringLiteral("custom");
        fetchData();
    } else {
        // Needed only in this branch; in the other, fetchData() emits changed() through setBusy().
        Q_EMIT changed();
    }
}

QCoro::Task<> CelebrationScreenState::_sendGreeting(QString userId, QString title, QString body,
                                                    QString picture) {
    setBusy(true);
    logLine(QStringLiteral("DEBUG -> Sending notification to user_id: ") + userId);
    QPointer self(this);
    const ApiReply reply =
        co_await requests::engagement::celebrationNotification(m_context.api(), userId, title, body, picture);
    if (!self)
        co_return;
    logLine(QStringLiteral("Notification API Response: ") + reply.text);
    if (reply.failed())
        _showSnack(tr("Error sending greeting: %1").arg(reply.error));
    else if (reply.success())
        _showSnack(tr("Greeting sent successfully! 🎉"));
    else
        _showSnack(reply.message(tr("Failed to send greeting")));
    setBusy(false);
}

// Sends the greetings strictly one after another, each awaited before the next starts. The list is
// the run's own copy, so a reload that replaces the state's lists meanwhile does not change who is
// greeted.
QCoro::Task<> CelebrationScreenState::_sendBulkGreetings(QList<Json> list, QString title, QString body,
                                                         QString picture) {
    // One run at a time: a second "Send to All" while one runs would greet everyone twice.
    if (m_bulkRunning)
        co_return;
    // Set before setBusy(), which emits changed(), and before the first wait, so a second call
    // finds it already on.
    m_bulkRunning = true;
    setBusy(true);
    int sent = 0;
    QPointer self(this);
    // The constant view keeps the loop from detaching the shared list. The record reference stays
    // valid across the waits because the list lives in this coroutine's frame.
    for (const Json& record : std::as_const(list)) {
        if (!record.is_object()) {
            _showSnack(tr("Completed with some errors: a record is not an object: %1")
                           .arg(QString::fromStdString(record.dump()).left(80)));
            // Leaves the loop rather than the function, so the flag and the busy count are still
            // reset below. The count is then short of the list's size, and the closing message is
            // not shown.
            break;
        }
        co_await _sendGreeting(json::text(json::at(record, "id")), title, body, picture);
        // Leaving the screen ends the run here, after the upload that was under way.
        if (!self)
            co_return;
        ++sent;
    }
    if (sent == list.size())
        _showSnack(tr("Greetings sent successfully to %1 users! 🎊").arg(sent));
    // Has to precede setBusy(false). That call triggers render(), which also looks at
    // bulkRunning(); in the other order the page would stay on the loading view with no further
    // signal to move it on.
    m_bulkRunning = false;
    setBusy(false);
}

void CelebrationScreenState::_showSnack(const QString& text) {
    constexpr int width = 400;
    m_context.messenger().showSnack(text, Messenger::Look::Brand, width);
}

// ---------------------------------------------------------------------------------------------

CelebrationScreen::CelebrationScreen(AppContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_state(new CelebrationScreenState(context, this))
    , m_scaffold(
          new Scaffold(context, destinations::celebrations, {.text = tr("Celebrations Dashboard")}, this))
    , m_tabs(new QTabWidget)
    , m_birthdayList(new CelebrationList(true, m_tabs))
    , m_anniversaryList(new CelebrationList(false, m_tabs)) {
    setAccessibleName(tr("Celebrations Dashboard"));
    m_scaffold->setBackground(AppTheme::pageGrey);
    QVBoxLayout* body = m_scaffold->body({.wideTitle = tr("Celebrations Dashboard")});
    // Pulling reloads whatever the list below shows, the spinner and the empty view too.
    m_scaffold->setRefreshIn(Scaffold::everyState);
    body->setSpacing(space::lg);
    body->addWidget(_buildHeader());
    QAction* exportAction = m_scaffold->addPageAction(listexport::actionText(),
                                                      QStringLiteral("file_download"), Qt::CTRL | Qt::Key_E);
    connect(exportAction, &QAction::triggered, this, [this, &context] {
        // The tab in view, as its cards show each customer.
        const bool birthdays = m_tabs->currentIndex() == 0;
        QList<QStringList> rows;
        for (const Json& record : birthdays ? m_state->birthdays() : m_state->anniversaries())
            rows << QStringList{
                json::textOr(record, "name", tr("Unknown")),
                json::textOr(record, "mobile", QStringLiteral("-")),
                json::textOr(record, birthdays ? "dob" : "annivesary_date", QStringLiteral("-"))};
        listexport::exportCsv(context,
                              birthdays ? QStringLiteral("birthdays") : QStringLiteral("anniversaries"),
                              csv::rowsOf({tr("Name"), tr("Mobile"), tr("Date")}, rows));
    });

    auto* loading = Spinner::centred();
    loading->setMinimumHeight(200);
    auto* empty = new QWidget;
    auto* emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch();
    emptyLayout->addWidget(icons::label(QStringLiteral("event_busy"), 80, AppTheme::faint, empty), 0,
                           Qt::AlignCenter);
    auto* emptyText = figures::plainLabel(tr("No celebrations found for this period"), empty);
    emptyText->setProperty("role", QStringLiteral("emptyState"));
    emptyText->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(emptyText);
    emptyLayout->addStretch();
    empty->setMinimumHeight(260);
    m_tabs->addTab(m_birthdayList, {});
    m_tabs->addTab(m_anniversaryList, {});
    m_tabs->setAccessibleName(tr("Celebrations"));
    // The period header stands while its list loads; only the part below it changes state.
    body->addWidget(m_scaffold->statesInBody(m_tabs));
    m_scaffold->setStateView(Scaffold::ContentState::Loading, loading);
    m_scaffold->setStateView(Scaffold::ContentState::Empty, empty);
    body->addStretch();

    connect(m_birthdayList->sendAllButton(), &QPushButton::clicked, this,
            [this] { _showBulkNotificationDialog(m_state->birthdays(), true); });
    connect(m_anniversaryList->sendAllButton(), &QPushButton::clicked, this,
            [this] { _showBulkNotificationDialog(m_state->anniversaries(), false); });
    connect(m_scaffold->refresher(), &PullToRefresh::refreshRequested, m_state,
            &CelebrationScreenState::fetchData);
    connect(m_state, &CelebrationScreenState::changed, this, &CelebrationScreen::render);
    render();
    m_state->fetchData();
}

QWidget* CelebrationScreen::_buildHeader() {
    m_header = new Card(nullptr, 2);
    m_header->installEventFilter(this);
    m_headerLayout = new QBoxLayout(QBoxLayout::TopToBottom, m_header);
    m_headerLayout->setContentsMargins(space::lg, space::mdPlus, space::lg, space::mdPlus);
    m_headerLayout->setSpacing(space::md);
    // Each group wraps onto further lines on a narrow window rather than squeezing its buttons.
    auto* filterGroup = new QWidget(m_header);
    auto* filters = new FlowLayout(8, filterGroup);
    const std::pair<const char*, const char*> keys[] = {{QT_TR_NOOP("Today"), "today"},
                                                        {QT_TR_NOOP("This Week"), "week"},
                                                        {QT_TR_NOOP("This Month"), "month"}};
    for (const auto& [label, key] : keys)
        filters->addWidget(_filterButton(tr(label), QString::fromLatin1(key)));
    auto* dateGroup = new QWidget(m_header);
    auto* dates = new FlowLayout(8, dateGroup);
    m_fromTile = _dateTile(tr("From Date"), CelebrationScreenState::Which::From);
    m_toTile = _dateTile(tr("To Date"), CelebrationScreenState::Which::To);
    dates->addWidget(m_fromTile);
    dates->addWidget(m_toTile);
    auto* refresh = new QToolButton(m_header);
    refresh->setIcon(icons::icon(QStringLiteral("refresh"), AppTheme::brand));
    refresh->setIconSize(QSize(24, 24));
    refresh->setAutoRaise(true);
    refresh->setCursor(Qt::PointingHandCursor);
    refresh->setToolTip(tr("Refresh"));
    refresh->setAccessibleName(refresh->toolTip());
    connect(refresh, &QToolButton::clicked, m_state, &CelebrationScreenState::resetPeriod);
    dates->addWidget(refresh);
    m_headerLayout->addWidget(filterGroup);
    m_headerLayout->addWidget(dateGroup);
    return m_header;
}

PillButton* CelebrationScreen::_filterButton(const QString& label, const QString& filter) {
    auto* pill = new PillButton(label, m_header);
    pill->setProperty("filter", filter);
    // Every way of pressing a pill toggles it (a click, Space, the accessible Toggle or Press), so the
    // choice is made on `toggled`: turning one on chooses its period, and pressing the pill already
    // chosen keeps it on and loads the period again. render() checks the state's pill, which
    // toggles the others off without choosing anything.
    connect(pill, &QPushButton::toggled, this, [this, pill, filter](bool on) {
        // With "today" in force, pressing "week" gives on = true, chosen = false, and the new
        // period loads; render() then turns "today" off, where both are false and nothing happens.
        // Pressing "today" again gives on = false, chosen = true: the pill is turned back on, that
        // nested signal returns early, and the period reloads.
        const bool chosen = m_state->filter() == filter;
        if (on == chosen)
            return;
        if (chosen)
            pill->setChecked(true);
        m_state->chooseFilter(filter);
    });
    m_pills.append(pill);
    return pill;
}

QPushButton* CelebrationScreen::_dateTile(const QString& placeholder, CelebrationScreenState::Which which) {
    auto* tile = new QPushButton(icons::icon(QStringLiteral("calendar_today"), AppTheme::brand, 18),
                                 placeholder, m_header);
    tile->setProperty("role", QStringLiteral("dateField"));
    // Kept as a property because render() overwrites the tile's text with a date and needs the
    // original wording when the date is cleared.
    tile->setProperty("placeholder", placeholder);
    tile->setMaximumWidth(160);
    tile->setMinimumWidth(120);
    tile->setCursor(Qt::PointingHandCursor);
    tile->setAccessibleName(placeholder);
    connect(tile, &QPushButton::clicked, m_state, [this, which] { m_state->_selectDate(which); });
    return tile;
}

void CelebrationScreen::render() {
    // setChecked() signals only on a real change, and by now the state's filter is already the new
    // one, so no load starts from here. With "custom" no pill matches and all of them go off.
    for (PillButton* pill : std::as_const(m_pills))
        pill->setChecked(pill->property("filter").toString() == m_state->filter());
    const std::pair<QPushButton*, QDate> tiles[] = {{m_fromTile, m_state->fromDate()},
                                                    {m_toTile, m_state->toDate()}};
    for (const auto& [tile, date] : tiles) {
        // A chosen date replaces the visible wording, so the accessible name keeps both, as in
        // "From Date: 01 Mar 2024".
        const QString placeholder = tile->property("placeholder").toString();
        tile->setText(date.isValid() ? shownDate(date) : placeholder);
        tile->setAccessibleName(date.isValid() ? placeholder + QStringLiteral(": ") + tile->text()
                                               : placeholder);
    }
    // Cards and tab titles are left alone until the work ends; the pills and tiles above are
    // already up to date.
    if (m_state->busy() || m_state->bulkRunning()) {
        m_scaffold->showLoading();
        return;
    }
    // Greetings leave the version unchanged, so the cards are not rebuilt after an upload. A
    // successful load moves it, even if the records are the same.
    if (m_shownVersion != m_state->listVersion()) {
        m_shownVersion = m_state->listVersion();
        // Builds the callback for a list's cards, with the kind of celebration bound in, so both
        // lists can share one dialog function.
        const auto single = [this](bool birthday) {
            return [this, birthday](const Json& record) { _showNotificationDialog(record, birthday); };
        };
        m_birthdayList->setRecords(m_state->birthdays(), single(true));
        m_anniversaryList->setRecords(m_state->anniversaries(), single(false));
        m_tabs->setTabText(0, tr("Birthdays (%1)").arg(m_state->birthdays().size()));
        m_tabs->setTabText(1, tr("Anniversaries (%1)").arg(m_state->anniversaries().size()));
    }
    // The content state is read below before showEmpty() or showContent() replaces it. A redraw
    // outside of loading, such as after picking a single date, therefore leaves the current tab in
    // place.
    const bool none = m_state->birthdays().isEmpty() && m_state->anniversaries().isEmpty();
    // After every load and every upload the list opens on its first tab.
    if (m_scaffold->contentState() == Scaffold::ContentState::Loading)
        m_tabs->setCurrentIndex(0);
    // Takes both lists to be empty; with records in just one, the tabs stay and the other tab
    // shows a count of 0.
    if (none)
        m_scaffold->showEmpty(tr("No celebrations found for this period"));
    else
        m_scaffold->showContent();
}

namespace {

// Not passed through tr(), so the suggested title is the same whatever language the page uses.
QString prefilledTitle(bool birthday) {
    return birthday ? QStringLiteral("Happy Birthday! 🎂") : QStringLiteral("Happy Anniversary! ❤️");
}

} // namespace

QCoro::Task<> CelebrationScreen::_showNotificationDialog(Json record, bool birthday) {
    // Held through a shared pointer so that the dialog and this coroutine can both keep it across
    // the wait. The title, body and picture are read from it only after the dialog has been
    // accepted.
    auto entry = std::make_shared<GreetingEntry>();
    entry->title = prefilledTitle(birthday);
    // A customer without a name is greeted without one rather than as "Unknown".
    const QString name = json::textOr(record, "name", QStringLiteral("there"));
    entry->body = QStringLiteral("Hi ") + name +
                  QStringLiteral(", wishing you a wonderful day filled with joy and happiness!");
    QDialog* dialog = greetingDialog(m_context, tr("Send Greeting"), tr("Send"), entry);
    QPointer self(this);
    const int answer = co_await m_context.dialogs().ask(dialog);
    // Nothing is sent if the dialog was dismissed or the page went away while it was open.
    if (!self || answer != QDialog::Accepted)
        co_return;
    co_await m_state->_sendGreeting(json::text(json::at(record, "id")), entry->title, entry->body,
                                    entry->picture);
}

QCoro::Task<> CelebrationScreen::_showBulkNotificationDialog(QList<Json> list, bool birthday) {
    auto entry = std::make_shared<GreetingEntry>();
    entry->title = prefilledTitle(birthday);
    // One text goes to the whole list, so unlike the single greeting it contains no name.
    entry->body = QStringLiteral("Wishing you a wonderful day filled with joy and happiness!");
    const QString heading = tr("Bulk Greeting (%1 Users)").arg(list.size());
    QDialog* dialog = greetingDialog(m_context, heading, tr("Send to All"), entry);
    QPointer self(this);
    const int answer = co_await m_context.dialogs().ask(dialog);
    if (!self || answer != QDialog::Accepted)
        co_return;
    // Moving the list is fine here because its size was taken for the heading earlier and nothing
    // reads it afterwards.
    co_await m_state->_sendBulkGreetings(std::move(list), entry->title, entry->body, entry->picture);
}

// Switches the header between one row and two stacked groups as its card is resized. The event is
// passed on to the base class, so the card still handles its own resize.
bool CelebrationScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_header && event->type() == QEvent::Resize) {
        const QMargins margins = m_headerLayout->contentsMargins();
        // Measured without the side margins of 16 each: a card 832 wide has 800 inside and stays
        // stacked, and at 833 it becomes one row.
        const int inner = m_header->width() - margins.left() - margins.right();
        const bool oneRow = inner > 800;
        m_headerLayout->setDirection(oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        // In one row the filters take the room left over, which puts the dates at the right.
        m_headerLayout->setStretch(0, oneRow ? 1 : 0);
    }
    return QWidget::eventFilter(watched, event);
}
