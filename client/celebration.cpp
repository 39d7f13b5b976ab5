/*
 * Lists the customers with a birthday or an anniversary in a chosen period and sends them
 * greetings, singly or to a whole list. The state object holds the filter, the dates and both
 * lists, and makes the requests; whenever something changes it emits changed(), and the page's
 * render() redraws itself from that state. Input goes the other way: pills, date tiles and dialogs
 * call the state and leave the redrawing to the signal. The requests and dialogs are coroutines,
 * so the page may be gone when one resumes, and a QPointer is checked before members are touched
 * again.
 */
#include "celebration.h"

#include "app_context.h"
#include "core/log.h"
#include "destinations.h"
#include "platform/dialogs.h"
#include "platform/pickers.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/card.h"
#include "widgets/figures.h"
#include "widgets/form_field.h"
#include "widgets/messenger.h"
#include "widgets/picture_field.h"
#include "widgets/pull_refresh.h"
#include "widgets/scaffold.h"
#include "widgets/spinner.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <functional>
#include <memory>

namespace {

// These two dates are the bounds handed to the date picker; setDate() does not check them itself.
const QDate firstSelectableDate(2000, 1, 1);
const QDate lastSelectableDate(2101, 1, 1);

// The locale is fixed so that month names do not follow the system language: 5 March 2024 reads
// "05 Mar 2024" everywhere.
QString shownDate(QDate date) {
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QStringLiteral("dd MMM yyyy"));
}

// Blends each colour channel linearly: t = 0 gives `from`, t = 1 gives `to`, and a channel going
// from 0.2 to 0.8 stands at 0.5 when t = 0.5. Alpha is not carried over, so the result is opaque.
QColor mix(const QColor& from, const QColor& to, qreal t) {
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                            from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t);
}

// A list member the backend may leave out: missing or null counts as empty; anything else but a list
// makes the whole answer unreadable.
bool readList(const Json& value, QList<Json>* list) {
    // Cleared before any check, so the caller's list is empty when the value is null and also when
    // it is refused.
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

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Names and dates come from the backend; without this, QLabel would guess the format and could
    // render a name containing tags as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAccessibleName(text);
    return label;
}

// What one open greeting dialog holds; it outlives the dialog so the page reads it after the answer.
struct GreetingEntry {
    QString title;
    QString body;
    // The path of the chosen picture, empty for none; _sendGreeting() attaches a file only when it
    // is not empty.
    QString picture;
};

} // namespace

// A filter pill: brand-filled with white bold text while selected, light grey with a border
// otherwise; the look moves between the two over 200 ms.
class PillButton : public QPushButton {
public:
    PillButton(const QString& text, QWidget* parent)
        : QPushButton(text, parent)
        , m_fade(new QVariantAnimation(this)) {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(text);
        setFont(AppTheme::font(10, QFont::DemiBold));
        m_fade->setDuration(200);
        // Each animation step stores the new blend and asks for a repaint; paintEvent() derives
        // the whole look from m_progress alone.
        connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_progress = value.toReal();
            update();
        });
        connect(this, &QPushButton::toggled, this, [this](bool on) {
            // The fade restarts from the shade now on show, so toggling in mid-fade does not jump:
            // a pill switched off at 0.6 goes from 0.6 down to 0.
            m_fade->stop();
            m_fade->setStartValue(m_progress);
            m_fade->setEndValue(on ? 1.0 : 0.0);
            m_fade->start();
        });
    }
    QSize sizeHint() const override {
        // Measured in bold although the resting text is lighter, because paintEvent() turns bold
        // halfway through the fade. The pill thus keeps one width in both states; a text 60 wide
        // in bold gives a pill of 100 by 38.
        QFont bold = font();
        bold.setBold(true);
        return {QFontMetrics(bold).horizontalAdvance(text()) + 40, 38};
    }
    qreal progress() const { return m_progress; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset leaves room for the one-pixel outline, which would otherwise be cut at the
        // widget's edge. At a height of 38 the box is 36 high, and a radius of 18 makes the ends
        // round.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.setPen(QPen(mix(AppTheme::border, AppTheme::brand, m_progress), 1));
        painter.setBrush(mix(AppTheme::pageGrey, AppTheme::brand, m_progress));
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        QFont face = font();
        // Weight cannot be blended like the colours, so it switches once, past the middle of the
        // fade.
        face.setBold(m_progress > 0.5);
        painter.setFont(face);
        painter.setPen(mix(AppTheme::ink, AppTheme::surface, m_progress));
        painter.drawText(rect(), Qt::AlignCenter, text());
        // The focus ring is drawn one pixel further in with a radius one smaller, so its curve
        // stays parallel to the outline.
        if (hasFocus()) {
            painter.setPen(QPen(AppTheme::secondary, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), box.height() / 2 - 1, box.height() / 2 - 1);
        }
    }
    // Enter presses a pill as Space does: a pill stands outside any dialog, where Qt gives Enter
    // to push buttons only.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }

private:
    QVariantAnimation* m_fade;
    // 0 is the unselected look and 1 the selected one; values between occur only while the fade
    // runs.
    qreal m_progress = 0;
};

// One customer: the kind's badge, the name, mobile and date, and the send button.
class CelebrationCard : public Card {
public:
    CelebrationCard(const Json& record, bool birthday, QWidget* parent)
        : Card(parent, 2) {
        setMaximumSize(400, 100);
        setMinimumHeight(88);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        const QString name = json::textOr(record, "name", QStringLiteral("Unknown"));
        const QString mobile = json::textOr(record, "mobile", QStringLiteral("-"));
        // The kind of card decides which member of the record holds the date. A record without
        // that member shows a dash, as it does for a missing mobile number.
        const QString date = json::textOr(record, birthday ? "dob" : "annivesary_date", QStringLiteral("-"));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(14, 10, 10, 10);
        layout->setSpacing(12);
        layout->addWidget(figures::tintedIcon(birthday ? QStringLiteral("cake") : QStringLiteral("favorite"),
                                              birthday ? AppTheme::accentPink : AppTheme::accentBlue, 48, 26,
                                              true, this));
        auto* text = new QVBoxLayout;
        text->setSpacing(2);
        m_name = plainLabel(name, this);
        m_name->setFont(AppTheme::font(11, QFont::Bold));
        m_name->setMinimumWidth(60);
        // Ignoring the text's own width lets the layout give the label whatever room is left, so a
        // long name cannot widen the card. resizeEvent() then shortens the name to fit.
        m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_fullName = name;
        text->addWidget(m_name);
        for (const QString& line :
             QStringList{QStringLiteral("Mobile: ") + mobile, QStringLiteral("Date: ") + date}) {
            QLabel* label = plainLabel(line, this);
            label->setProperty("role", QStringLiteral("muted"));
            text->addWidget(label);
        }
        layout->addLayout(text, 1);
        m_send = new QToolButton(this);
        m_send->setIcon(icons::icon(QStringLiteral("send"), AppTheme::brand));
        m_send->setIconSize(QSize(24, 24));
        m_send->setAutoRaise(true);
        m_send->setCursor(Qt::PointingHandCursor);
        m_send->setToolTip(QStringLiteral("Send Greeting"));
        m_send->setAccessibleName(QStringLiteral("Send Greeting to ") + name);
        layout->addWidget(m_send);
    }
    QToolButton* sendButton() const { return m_send; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        Card::resizeEvent(event);
        // Always cut from the full name, never from the text on show, so letters return when the
        // card grows. The accessible name was set from the full name and is not shortened.
        m_name->setText(m_name->fontMetrics().elidedText(m_fullName, Qt::ElideRight, m_name->width()));
    }

private:
    QLabel* m_name;
    QString m_fullName;
    QToolButton* m_send;
};

// One tab: "No records for this period", or the total with "Send to All" over a grid of cards that
// reflows to as many 400-wide columns as fit.
class CelebrationList : public QWidget {
public:
    CelebrationList(bool birthday, QWidget* parent)
        : QWidget(parent)
        , m_birthday(birthday)
        , m_pages(new QStackedWidget(this))
        , m_total(plainLabel({}, this))
        , m_sendAll(new QPushButton(icons::icon(QStringLiteral("send"), AppTheme::surface, 18),
                                    QStringLiteral("Send to All"), this))
        , m_grid(new QGridLayout) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 12, 0, 0);
        layout->addWidget(m_pages);
        auto* empty = plainLabel(QStringLiteral("No records for this period"), m_pages);
        empty->setProperty("role", QStringLiteral("emptyState"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setMinimumHeight(160);
        // The order of adding fixes the page numbers: this empty notice is page 0 and the header
        // with the cards is page 1. setRecords() switches by these numbers and also uses page 1 as
        // the parent of new cards.
        m_pages->addWidget(empty);
        auto* content = new QWidget(m_pages);
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        auto* header = new QHBoxLayout;
        m_total->setFont(AppTheme::font(11, QFont::DemiBold));
        header->addWidget(m_total, 1);
        m_sendAll->setProperty("primary", true);
        m_sendAll->setAccessibleName(QStringLiteral("Send to All"));
        m_sendAll->setCursor(Qt::PointingHandCursor);
        header->addWidget(m_sendAll);
        column->addLayout(header);
        m_grid->setSpacing(16);
        m_grid->setContentsMargins(0, 0, 0, 0);
        column->addLayout(m_grid);
        column->addStretch();
        m_pages->addWidget(content);
    }

    QPushButton* sendAllButton() const { return m_sendAll; }

    // Replaces the cards; `onSend` is called with the record whose send button was pressed.
    void setRecords(const QList<Json>& records, const std::function<void(const Json&)>& onSend) {
        for (CelebrationCard* card : std::as_const(m_cards)) {
            // Hidden and removed first, deleted later: an accessibility event about it may still be queued.
            card->hide();
            m_grid->removeWidget(card);
            card->deleteLater();
        }
        m_cards.clear();
        // Zero matches no real column count, so the reflow() at the end is bound to place the new
        // cards. Without the reset, an unchanged width would make it return early and leave them
        // out of the grid.
        m_columns = 0;
        m_pages->setCurrentIndex(records.isEmpty() ? 0 : 1);
        m_total->setText(QStringLiteral("Total: %1 Records").arg(records.size()));
        m_total->setAccessibleName(m_total->text());
        for (const Json& record : records) {
            auto* card = new CelebrationCard(record, m_birthday, m_pages->widget(1));
            // The lambda copies both the callback and the record, because the references it is
            // made from belong to the caller and to this loop.
            connect(card->sendButton(), &QToolButton::clicked, this, [onSend, record] { onSend(record); });
            m_cards.append(card);
        }
        reflow();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        reflow();
    }

private:
    void reflow() {
        constexpr int cardWidth = 400;
        constexpr int gap = 16;
        // n columns need 400 * n + 16 * (n - 1) pixels; adding one gap to the width turns that
        // into a plain division. A width of 816 gives 832 / 416 = 2, while 815 gives 1. Anything
        // narrower than one card still gets one column.
        const int columns = std::max(1, (width() + gap) / (cardWidth + gap));
        // Resize events come in quick succession, and cards change place only when the number of
        // columns does.
        if (columns == m_columns)
            return;
        m_columns = columns;
        // All cards leave the grid before any is put back, so that none keeps its old cell beside
        // its new one.
        for (CelebrationCard* card : std::as_const(m_cards))
            m_grid->removeWidget(card);
        // Cards fill row by row: with 3 columns, card 5 goes to row 1, column 2.
        for (qsizetype i = 0; i < m_cards.size(); ++i)
            m_grid->addWidget(m_cards[i], int(i / columns), int(i % columns), Qt::AlignLeft | Qt::AlignTop);
        // A grid layout remembers the stretch of a column even after it is emptied, so columns no
        // longer used are set back to 0; otherwise they would go on taking a share of the width.
        // The loop covers up to eight columns.
        for (int column = 0; column < 8; ++column)
            m_grid->setColumnStretch(column, column < columns ? 1 : 0);
    }

    bool m_birthday;
    QStackedWidget* m_pages;
    QLabel* m_total;
    QPushButton* m_sendAll;
    QGridLayout* m_grid;
    QList<CelebrationCard*> m_cards;
    // The column count of the current arrangement, or 0 when the cards still have to be placed.
    int m_columns = 0;
};

// ---------------------------------------------------------------------------------------------

CelebrationScreenState::CelebrationScreenState(AppContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context) {}

void CelebrationScreenState::setBusy(bool busy) {
    // A counter rather than a flag, because work overlaps: a bulk run holds one count and each of
    // its uploads adds another, so the count goes 1, 2, 1, 2 and the page stays busy between
    // uploads. Every setBusy(true) needs one matching setBusy(false), left out only when the
    // object itself is gone.
    m_loads += busy ? 1 : -1;
    m_busy = m_loads > 0;
    // Emitted on every call, even when m_busy keeps its value, since callers rely on it to show
    // what they changed just before.
    Q_EMIT changed();
}

QString CelebrationScreenState::fetchUrl() const {
    QString url = m_context.api().getUrl(QStringLiteral("celebration_date_fetch.php")) +
                  QStringLiteral("?filter=") + m_filter;
    // The dates travel only with the custom filter. They may still be set while a pill's period is
    // in force, and are then left out. Both are sent in ISO form, for example
    // &from_date=2024-03-01&to_date=2024-03-07.
    if (m_filter == QLatin1String("custom") && m_fromDate.isValid() && m_toDate.isValid())
        url += QStringLiteral("&from_date=") + m_fromDate.toString(Qt::ISODate) +
               QStringLiteral("&to_date=") + m_toDate.toString(Qt::ISODate);
    return url;
}

QCoro::Task<> CelebrationScreenState::fetchData() {
    // Raises changed() before the request goes out, so the page shows its spinner at once.
    setBusy(true);
    QPointer self(this);
    const ApiReply reply = co_await m_context.api().get(fetchUrl());
    if (!self)
        co_return;
    if (reply.failed()) {
        _showSnack(QStringLiteral("Error: ") + reply.error);
    } else if (reply.success()) {
        // Both lists are read into locals first and stored only when both are readable. If one of
        // them is malformed, the page keeps the two old lists rather than a mixture of old and
        // new.
        QList<Json> birthdays;
        QList<Json> anniversaries;
        if (!readList(json::at(reply.json, "dob_users"), &birthdays) ||
            !readList(json::at(reply.json, "anniversary_users"), &anniversaries)) {
            _showSnack(QStringLiteral("Error: the answer's celebration lists are not lists"));
        } else {
            m_birthdays = std::move(birthdays);
            m_anniversaries = std::move(anniversaries);
            // render() compares this number with the one it last showed, and rebuilds the cards
            // only when it has moved. Failed loads leave it alone, so the old cards stay.
            ++m_listVersion;
        }
    } else {
        _showSnack(reply.message(QStringLiteral("Failed to fetch data")));
    }
    // Comes last because it emits changed(): by then the lists and the version are in place for
    // render() to pick up.
    setBusy(false);
}

void CelebrationScreenState::chooseFilter(const QString& filter) {
    // Set before the fetch, which builds its address from m_filter straight away. The chosen dates
    // are kept, so the tiles go on showing them while a pill's period is loaded.
    m_filter = filter;
    fetchData();
}

void CelebrationScreenState::resetPeriod() {
    // Clearing the dates returns both tiles to their placeholders, and the next custom period
    // needs both dates picked again.
    m_fromDate = {};
    m_toDate = {};
    m_filter = QStringLiteral("today");
    fetchData();
}

QCoro::Task<> CelebrationScreenState::_selectDate(Which which) {
    QPointer self(this);
    // Today comes from the context's clock rather than the system's, so a replaced clock also
    // governs the picker.
    const std::optional<QDate> picked = co_await m_context.pickers().pickDate(
        m_context.clock().now().date(), firstSelectableDate, lastSelectableDate);
    // No date picked leaves the filter, the dates and the lists as they were.
    if (!self || !picked)
        co_return;
    setDate(which, *picked);
}

void CelebrationScreenState::setDate(Which which, QDate date) {
    (which == Which::From ? m_fromDate : m_toDate) = date;
    // A period needs both ends. Picking only 1 March as the first date just redraws its tile;
    // adding 7 March switches to the custom filter and loads that range. With both already set,
    // changing either one loads again at once.
    if (m_fromDate.isValid() && m_toDate.isValid()) {
        m_filter = QStringLiteral("custom");
        fetchData();
    } else {
        Q_EMIT changed();
    }
}

QCoro::Task<> CelebrationScreenState::_sendGreeting(QString userId, QString title, QString body,
                                                    QString picture) {
    // The parameters are taken by value because they live on in the coroutine while the upload is
    // awaited, when the caller's own strings may be gone.
    setBusy(true);
    logLine(QStringLiteral("DEBUG -> Sending notification to user_id: ") + userId);
    ApiFields fields{{QStringLiteral("user_id"), userId},
                     {QStringLiteral("title"), title},
                     {QStringLiteral("body"), body}};
    // Stays empty when no picture was chosen; the request is then sent with its text fields only.
    QList<ApiFile> files;
    if (!picture.isEmpty())
        files.append(ApiFile{QStringLiteral("image"), picture});
    QPointer self(this);
    const ApiReply reply = co_await m_context.api().postMultipart(
        QStringLiteral("celebration_notification.php"), std::move(fields), std::move(files));
    if (!self)
        co_return;
    logLine(QStringLiteral("Notification API Response: ") + reply.text);
    // Three outcomes are told apart: no usable answer, an answer that reports success, and an
    // answer that does not, for which the backend's own message is shown when it has one.
    if (reply.failed())
        _showSnack(QStringLiteral("Error sending greeting: ") + reply.error);
    else if (reply.success())
        _showSnack(QStringLiteral("Greeting sent successfully! 🎉"));
    else
        _showSnack(reply.message(QStringLiteral("Failed to send greeting")));
    setBusy(false);
}

QCoro::Task<> CelebrationScreenState::_sendBulkGreetings(QList<Json> list, QString title, QString body,
                                                         QString picture) {
    // One run at a time: a second "Send to All" while one runs would greet everyone twice.
    if (m_bulkRunning)
        co_return;
    // Set before setBusy(), whose signal makes render() read this flag as well.
    m_bulkRunning = true;
    setBusy(true);
    int sent = 0;
    QPointer self(this);
    // The list belongs to this coroutine, so a reload of the page's lists during the run does not
    // change who is greeted. Uploads are awaited one after another, in list order.
    for (const Json& record : std::as_const(list)) {
        // A record that is not an object has no id to send to, so the run ends there and later
        // records are not tried. The notice quotes at most 80 characters of it.
        if (!record.is_object()) {
            _showSnack(QStringLiteral("Completed with some errors: a record is not an object: ") +
                       QString::fromStdString(record.dump()).left(80));
            break;
        }
        co_await _sendGreeting(json::text(json::at(record, "id")), title, body, picture);
        // Leaving the screen ends the run here, after the upload that was under way.
        if (!self)
            co_return;
        ++sent;
    }
    // A run cut short by the break above leaves `sent` below the list's size, so its notice is not
    // followed by this one.
    if (sent == list.size())
        _showSnack(QStringLiteral("Greetings sent successfully to %1 users! 🎊").arg(sent));
    // Cleared before setBusy(false), because render() keeps the spinner up while either is set. In
    // the other order, the last changed() of the run would still find the flag on and the spinner
    // would stay.
    m_bulkRunning = false;
    setBusy(false);
}

void CelebrationScreenState::_showSnack(const QString& text) {
    m_context.messenger().showSnack(text, Messenger::Look::Brand);
}

// ---------------------------------------------------------------------------------------------

CelebrationScreen::CelebrationScreen(AppContext& context, QWidget* parent)
    : ResponsivePage(parent)
    , m_context(context)
    , m_state(new CelebrationScreenState(context, this))
    , m_scaffold(
          new Scaffold(context, destinations::celebrations, {QStringLiteral("Celebrations Dashboard")}, this))
    , m_lists(new QStackedWidget)
    , m_tabs(new QTabWidget)
    , m_birthdayList(new CelebrationList(true, m_tabs))
    , m_anniversaryList(new CelebrationList(false, m_tabs)) {
    setAccessibleName(QStringLiteral("Celebrations Dashboard"));
    m_scaffold->setBackground(AppTheme::pageGrey);
    QVBoxLayout* body = m_scaffold->body({QStringLiteral("Celebrations Dashboard"), true});
    body->setSpacing(16);
    body->addWidget(_buildHeader());

    auto* loading = Spinner::centred();
    loading->setMinimumHeight(200);
    auto* empty = new QWidget;
    auto* emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch();
    emptyLayout->addWidget(icons::label(QStringLiteral("event_busy"), 80, AppTheme::faint, empty), 0,
                           Qt::AlignCenter);
    auto* emptyText = plainLabel(QStringLiteral("No celebrations found for this period"), empty);
    emptyText->setProperty("role", QStringLiteral("emptyState"));
    emptyText->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(emptyText);
    emptyLayout->addStretch();
    empty->setMinimumHeight(260);
    // The titles stay blank here; render() fills them in with the counts. It addresses the tabs by
    // number, so birthdays must come first.
    m_tabs->addTab(m_birthdayList, {});
    m_tabs->addTab(m_anniversaryList, {});
    m_tabs->setAccessibleName(QStringLiteral("Celebrations"));
    // render() picks these pages by number: 0 for the spinner, 1 for the empty notice, 2 for the
    // tabs. Adding them in another order would show the wrong one.
    m_lists->addWidget(loading);
    m_lists->addWidget(empty);
    m_lists->addWidget(m_tabs);
    body->addWidget(m_lists);
    body->addStretch();

    connect(m_birthdayList->sendAllButton(), &QPushButton::clicked, this,
            [this] { _showBulkNotificationDialog(m_state->birthdays(), true); });
    connect(m_anniversaryList->sendAllButton(), &QPushButton::clicked, this,
            [this] { _showBulkNotificationDialog(m_state->anniversaries(), false); });
    connect(m_scaffold->refresher(), &PullToRefresh::refreshRequested, m_state,
            &CelebrationScreenState::fetchData);
    // Connected before the first load, as fetchData() emits changed() while still inside the call
    // and the spinner depends on it.
    connect(m_state, &CelebrationScreenState::changed, this, &CelebrationScreen::render);
    render();
    m_state->fetchData();
}

QWidget* CelebrationScreen::_buildHeader() {
    // The pills, tiles and refresh button are created with the header as their parent, so it has
    // to exist before the helpers below run. The filter installed on it lets eventFilter() follow
    // its width.
    m_header = new Card(nullptr, 2);
    m_header->installEventFilter(this);
    m_headerLayout = new QBoxLayout(QBoxLayout::TopToBottom, m_header);
    m_headerLayout->setContentsMargins(16, 14, 16, 14);
    m_headerLayout->setSpacing(12);
    auto* filters = new QHBoxLayout;
    filters->setSpacing(8);
    const std::pair<const char*, const char*> keys[] = {
        {"Today", "today"}, {"This Week", "week"}, {"This Month", "month"}};
    for (const auto& [label, key] : keys)
        filters->addWidget(_filterButton(QString::fromLatin1(label), QString::fromLatin1(key)));
    filters->addStretch();
    auto* dates = new QHBoxLayout;
    dates->setSpacing(8);
    m_fromTile = _dateTile(QStringLiteral("From Date"), CelebrationScreenState::Which::From);
    m_toTile = _dateTile(QStringLiteral("To Date"), CelebrationScreenState::Which::To);
    dates->addWidget(m_fromTile);
    dates->addWidget(m_toTile);
    auto* refresh = new QToolButton(m_header);
    refresh->setIcon(icons::icon(QStringLiteral("refresh"), AppTheme::brand));
    refresh->setIconSize(QSize(24, 24));
    refresh->setAutoRaise(true);
    refresh->setCursor(Qt::PointingHandCursor);
    refresh->setToolTip(QStringLiteral("Refresh"));
    refresh->setAccessibleName(QStringLiteral("Refresh"));
    // This button does more than load again: it drops the chosen dates and goes back to today,
    // unlike pulling to refresh, which repeats the current period.
    connect(refresh, &QToolButton::clicked, m_state, &CelebrationScreenState::resetPeriod);
    dates->addWidget(refresh);
    m_headerLayout->addLayout(filters);
    m_headerLayout->addLayout(dates);
    return m_header;
}

PillButton* CelebrationScreen::_filterButton(const QString& label, const QString& filter) {
    auto* pill = new PillButton(label, m_header);
    // render() reads this property to find the pill that belongs to the state's filter.
    pill->setProperty("filter", filter);
    // Every way of pressing a pill toggles it (a click, Space, the accessible Toggle or Press), so the
    // choice is made on `toggled`: turning one on chooses its period, and pressing the pill already
    // chosen keeps it on and loads the period again. render() checks the state's pill, which
    // toggles the others off without choosing anything.
    connect(pill, &QPushButton::toggled, this, [this, pill, filter](bool on) {
        // With "today" in force, pressing "week" arrives here as on but not chosen, and goes
        // through. The redraw that follows switches "today" off, which arrives as off and not
        // chosen, so both sides agree and nothing more is loaded. Without this check, render()
        // would start loads of its own.
        const bool chosen = m_state->filter() == filter;
        if (on == chosen)
            return;
        // This raises `toggled` once more from inside the handler; that nested call finds the pill
        // on and chosen and returns.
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
    // Kept as a property because the tile's text is replaced by the date; render() needs the
    // original for the accessible name and for a cleared date.
    tile->setProperty("placeholder", placeholder);
    tile->setMaximumWidth(160);
    tile->setMinimumWidth(120);
    tile->setCursor(Qt::PointingHandCursor);
    tile->setAccessibleName(placeholder);
    // The tile only passes on which end of the period it stands for; its text changes later, when
    // setDate() emits changed().
    connect(tile, &QPushButton::clicked, m_state, [this, which] { m_state->_selectDate(which); });
    return tile;
}

void CelebrationScreen::render() {
    // At most one pill matches, and with the custom filter none does, so choosing a date range
    // switches them all off.
    for (PillButton* pill : std::as_const(m_pills))
        pill->setChecked(pill->property("filter").toString() == m_state->filter());
    const std::pair<QPushButton*, QDate> tiles[] = {{m_fromTile, m_state->fromDate()},
                                                    {m_toTile, m_state->toDate()}};
    for (const auto& [tile, date] : tiles) {
        const QString placeholder = tile->property("placeholder").toString();
        tile->setText(date.isValid() ? shownDate(date) : placeholder);
        tile->setAccessibleName(date.isValid() ? placeholder + QStringLiteral(": ") + tile->text()
                                               : placeholder);
    }
    // While work is under way only the pills and tiles above are brought up to date. The cards
    // wait behind the spinner until the last count is released.
    if (m_state->busy() || m_state->bulkRunning()) {
        m_lists->setCurrentIndex(0);
        return;
    }
    if (m_scaffold->refresher())
        m_scaffold->refresher()->setRefreshing(false);
    // Sending greetings also passes through here but does not alter the lists, so the existing
    // cards are kept instead of being built again.
    if (m_shownVersion != m_state->listVersion()) {
        m_shownVersion = m_state->listVersion();
        // Makes the callback for one list, so that each card's send button opens the dialog with
        // the wording for its kind.
        const auto single = [this](bool birthday) {
            return [this, birthday](const Json& record) { _showNotificationDialog(record, birthday); };
        };
        m_birthdayList->setRecords(m_state->birthdays(), single(true));
        m_anniversaryList->setRecords(m_state->anniversaries(), single(false));
        m_tabs->setTabText(0, QStringLiteral("Birthdays (%1)").arg(m_state->birthdays().size()));
        m_tabs->setTabText(1, QStringLiteral("Anniversaries (%1)").arg(m_state->anniversaries().size()));
    }
    // The page-wide notice is for two empty lists only. With 0 birthdays and 3 anniversaries the
    // tabs appear, and the birthday tab shows its own empty text.
    const bool none = m_state->birthdays().isEmpty() && m_state->anniversaries().isEmpty();
    // After every load and every upload the list opens on its first tab.
    if (m_lists->currentIndex() == 0)
        m_tabs->setCurrentIndex(0);
    // Has to follow the check above, which recognises the end of a load by the spinner still being
    // the current page.
    m_lists->setCurrentIndex(none ? 1 : 2);
}

namespace {

// The greeting dialog shared by the single and the bulk greeting: title, message and an optional
// picture, written into `entry` as they change.
QDialog* greetingDialog(AppContext& context, const QString& heading, const QString& sendLabel,
                        const std::shared_ptr<GreetingEntry>& entry) {
    auto* dialog = new QDialog(&context.window());
    dialog->setWindowTitle(heading);
    dialog->setAccessibleName(heading);
    dialog->setFixedWidth(400);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->setSpacing(12);
    auto* title = plainLabel(heading, dialog);
    title->setFont(AppTheme::font(14, QFont::Bold));
    layout->addWidget(title);

    auto* scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* fields = new QVBoxLayout(content);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(10);
    auto* titleField = new FormField(QStringLiteral("Title"), QString(), QString(), content);
    titleField->edit()->setText(entry->title);
    // The lambdas hold their own shared pointer to the entry, so it exists as long as the dialog
    // can still write to it.
    QObject::connect(titleField->edit(), &QLineEdit::textChanged, dialog,
                     [entry](const QString& text) { entry->title = text; });
    auto* message = new QPlainTextEdit(entry->body);
    // Room for four lines plus 20 pixels for frame and margins: a line spacing of 16 gives a
    // height of 84. Longer messages scroll inside the box.
    message->setFixedHeight(message->fontMetrics().lineSpacing() * 4 + 20);
    // Tab moves on to the next control instead of typing a tab character into the message.
    message->setTabChangesFocus(true);
    QObject::connect(message, &QPlainTextEdit::textChanged, dialog,
                     [entry, message] { entry->body = message->toPlainText(); });
    auto* messageField = new FormField(QStringLiteral("Message"), message, content);
    auto* picture = new PictureField(QStringLiteral("Image (Optional)"), context.pickers(),
                                     Pickers::Kind::Image, content);
    picture->setPreviewHeight(120);
    const auto showEmptySlot = [picture](const QString& path) {
        if (path.isEmpty()) {
            picture->button()->setIcon(
                icons::icon(QStringLiteral("add_photo_alternate"), AppTheme::muted, 28));
            picture->button()->setText(QStringLiteral("Add Image (Optional)"));
        } else {
            picture->button()->setIcon({});
        }
    };
    // Called once by hand, since pathChanged has not fired yet and the button would otherwise open
    // without its icon and caption.
    showEmptySlot({});
    QObject::connect(picture, &PictureField::pathChanged, dialog,
                     [entry, showEmptySlot](const QString& path) {
                         entry->picture = path;
                         showEmptySlot(path);
                     });
    fields->addWidget(titleField);
    fields->addWidget(messageField);
    fields->addWidget(picture);
    scroll->setWidget(content);
    // Only the fields scroll; the heading and the buttons lie outside the scroll area and stay in
    // view when the dialog is short.
    layout->addWidget(scroll, 1);

    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    QPushButton* send = buttons->addButton(sendLabel, QDialogButtonBox::AcceptRole);
    cancel->setProperty("link", true);
    cancel->setAccessibleName(QStringLiteral("Cancel"));
    send->setProperty("primary", true);
    send->setAccessibleName(sendLabel);
    // Enter in the title field therefore sends the greeting, while in the message box it starts a
    // new line.
    send->setDefault(true);
    // accept() and reject() set the result that the two callers below compare with
    // QDialog::Accepted.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog->resize(400, 520);
    return dialog;
}

QString prefilledTitle(bool birthday) {
    return birthday ? QStringLiteral("Happy Birthday! 🎂") : QStringLiteral("Happy Anniversary! ❤️");
}

} // namespace

QCoro::Task<> CelebrationScreen::_showNotificationDialog(Json record, bool birthday) {
    auto entry = std::make_shared<GreetingEntry>();
    entry->title = prefilledTitle(birthday);
    // A customer without a name is greeted without one rather than as "Unknown".
    const QString name = json::textOr(record, "name", QStringLiteral("there"));
    entry->body = QStringLiteral("Hi ") + name +
                  QStringLiteral(", wishing you a wonderful day filled with joy and happiness!");
    // The dialog starts from the entry as filled in above, and edits go straight back into it, so
    // after the answer the entry is read without touching the dialog's widgets.
    QDialog* dialog =
        greetingDialog(m_context, QStringLiteral("Send Greeting"), QStringLiteral("Send"), entry);
    QPointer self(this);
    const int answer = co_await m_context.dialogs().ask(dialog);
    // Anything but acceptance sends nothing, and the edited text is dropped with the entry.
    if (!self || answer != QDialog::Accepted)
        co_return;
    co_await m_state->_sendGreeting(json::text(json::at(record, "id")), entry->title, entry->body,
                                    entry->picture);
}

// The list is taken by value: the count in the heading and the people greeted stay the same even
// if the page loads other lists while the dialog is open.
QCoro::Task<> CelebrationScreen::_showBulkNotificationDialog(QList<Json> list, bool birthday) {
    auto entry = std::make_shared<GreetingEntry>();
    entry->title = prefilledTitle(birthday);
    // One text goes to everybody, so unlike the single greeting it carries no name.
    entry->body = QStringLiteral("Wishing you a wonderful day filled with joy and happiness!");
    const QString heading = QStringLiteral("Bulk Greeting (%1 Users)").arg(list.size());
    QDialog* dialog = greetingDialog(m_context, heading, QStringLiteral("Send to All"), entry);
    QPointer self(this);
    const int answer = co_await m_context.dialogs().ask(dialog);
    if (!self || answer != QDialog::Accepted)
        co_return;
    co_await m_state->_sendBulkGreetings(std::move(list), entry->title, entry->body, entry->picture);
}

bool CelebrationScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_header && event->type() == QEvent::Resize) {
        const QMargins margins = m_headerLayout->contentsMargins();
        // Margins are taken off first, so the limit applies to the room the controls really have.
        // With 16 on each side, a header 832 wide has 800 inside and stays stacked; at 833 the
        // pills and dates stand side by side.
        const int inner = m_header->width() - margins.left() - margins.right();
        m_headerLayout->setDirection(inner > 800 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    }
    // The resize is only observed here; passing it on lets the header handle it as usual.
    return ResponsivePage::eventFilter(watched, event);
}

void CelebrationScreen::applyWidthClass(WidthClass widthClass) {
    // Only the desktop class gets the wide scaffold; every other width class falls back to the
    // narrow one.
    m_scaffold->setWide(widthClass == WidthClass::Desktop);
}
