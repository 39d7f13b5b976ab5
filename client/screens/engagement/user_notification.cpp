#include "screens/engagement/user_notification.h"

#include "app_context.h"
#include "core/log.h"
#include "requests/engagement_requests.h"
#include "shell/destinations.h"
#include "shell/messenger.h"
#include "shell/scaffold.h"
#include "shell/side_menu.h"
#include "shell/title_bar.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/card.h"
#include "widgets/figures.h"
#include "widgets/form_field.h"
#include "widgets/spinner.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// This page's snackbars float at this width where the window has room.
constexpr int snackWidth = 400;
} // namespace

SendNotificationState::SendNotificationState(AppContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context) {}

QCoro::Task<> SendNotificationState::_sendNotification() {
    if (m_busy)
        co_return;
    const QString title = m_title.trimmed();
    const QString body = m_body.trimmed();
    Messenger& messenger = m_context.messenger();
    if (title.isEmpty() || body.isEmpty()) {
        messenger.showSnack(tr("Please fill all fields"), Messenger::Look::Floating, snackWidth);
        co_return;
    }
    m_busy = true;
    Q_EMIT changed();
    logLine(QStringLiteral("API URL: ") + requests::engagement::sendNotificationUrl(m_context.api()));
    QPointer self(this);
    const ApiReply reply = co_await requests::engagement::sendNotification(m_context.api(), title, body);
    if (!self)
        co_return;
    // Only the status counts: an answer whose body is no JSON at all still has one.
    if (reply.status == 0) {
        logLine(QStringLiteral("Error: ") + reply.error);
        messenger.showSnack(tr("Something went wrong"), Messenger::Look::Failure, snackWidth);
    } else {
        logLine(QStringLiteral("Status Code: ") + QString::number(reply.status));
        logLine(QStringLiteral("Response Body: ") + reply.text);
        if (reply.status == 200) {
            messenger.showSnack(tr("Notification sent successfully"), Messenger::Look::Success, snackWidth);
            m_title.clear();
            m_body.clear();
        } else {
            messenger.showSnack(tr("Failed to send notification"), Messenger::Look::Failure, snackWidth);
        }
    }
    m_busy = false;
    Q_EMIT changed();
}

SendNotification::SendNotification(AppContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_state(new SendNotificationState(context, this))
    , m_scaffold(
          new Scaffold(context, destinations::sendNotification, {.text = tr("Send Notification")}, this)) {
    setAccessibleName(tr("Send Notification"));
    // The page opens its own menu drawer from the title bar, at every width.
    m_scaffold->keepCompact();
    m_scaffold->setBackground(AppTheme::pageGrey);
    QVBoxLayout* body = m_scaffold->body({});
    body->addStretch();
    // The card grows to 600 and stays centred beyond that.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(_buildCard(), 100);
    row->addStretch(1);
    body->addLayout(row);
    body->addStretch(2);
    connect(m_state, &SendNotificationState::changed, this, &SendNotification::render);
    if (auto* bar = m_scaffold->findChild<TitleBar*>()) {
        auto* menu = new QToolButton(bar);
        menu->setIcon(icons::icon(QStringLiteral("menu"), AppTheme::surface));
        menu->setIconSize(QSize(24, 24));
        menu->setFixedSize(40, 40);
        menu->setAccessibleName(tr("Menu"));
        menu->setToolTip(menu->accessibleName());
        menu->setCursor(Qt::PointingHandCursor);
        connect(menu, &QToolButton::clicked, this, &SendNotification::openDrawer);
        // After the back arrow: the page is opened on top of the dashboard and goes back to it.
        static_cast<QBoxLayout*>(bar->layout())->insertWidget(1, menu);
    }
    render();
}

namespace {
constexpr int drawerWidth = 280;
}

void SendNotification::openDrawer() {
    if (!m_drawer) {
        // A shade over the whole page with the side menu at its left; a click on the shade or Esc closes it.
        m_drawer = new QWidget(this);
        m_drawer->setObjectName(QStringLiteral("drawer"));
        AppTheme::setRole(m_drawer, AppTheme::Role::shade);
        m_drawer->setAttribute(Qt::WA_StyledBackground);
        m_drawer->installEventFilter(this);
        m_drawerMenu = new SideMenu(m_context, destinations::sendNotification, {}, m_drawer);
        m_drawerMenu->setAccessibleName(tr("Side menu"));
    }
    m_drawer->setGeometry(rect());
    m_drawer->show();
    m_drawer->raise();
    m_drawerMenu->setGeometry(-drawerWidth, 0, drawerWidth, height());
    auto* slide = new QPropertyAnimation(m_drawerMenu, "pos", m_drawer);
    slide->setDuration(200);
    slide->setStartValue(QPoint(-drawerWidth, 0));
    slide->setEndValue(QPoint(0, 0));
    slide->start(QAbstractAnimation::DeleteWhenStopped);
    m_drawer->setFocus();
}

// Hides the drawer and keeps it for the next opening; before the first opening there is nothing to
// do.
void SendNotification::closeDrawer() {
    if (m_drawer)
        m_drawer->hide();
}

bool SendNotification::drawerOpen() const {
    return m_drawer && m_drawer->isVisible();
}

void SendNotification::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_drawer) {
        m_drawer->setGeometry(rect());
        // Resized without being moved, so a slide that is still running keeps control of the
        // position.
        m_drawerMenu->resize(drawerWidth, height());
    }
}

bool SendNotification::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_drawer) {
        // Esc belongs to the open drawer, not to the window's Back: claiming it before the shortcut
        // fires lets the key arrive here as a key press.
        if (event->type() == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
        const bool outside = event->type() == QEvent::MouseButtonPress;
        const bool escape =
            event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        if (outside || escape) {
            closeDrawer();
            // The press or key ends here and is not handled a second time by the drawer.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* SendNotification::_buildCard() {
    auto* card = new Card;
    card->setMaximumWidth(600);
    card->setMinimumWidth(280);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(space::xxxl, space::xxlPlus, space::xxxl, space::xxxl);
    layout->setSpacing(space::lgPlus);

    auto* header = new QHBoxLayout;
    header->setSpacing(space::mdPlus);
    header->addWidget(
        figures::tintedIcon(QStringLiteral("notifications_active"), AppTheme::brand, 52, 28, true, card));
    auto* words = new QVBoxLayout;
    words->setSpacing(space::hair);
    auto* heading = new QLabel(tr("Compose Notification"), card);
    heading->setFont(AppTheme::font(TextSize::title, QFont::Bold));
    auto* note = new QLabel(tr("Send a message to your users."), card);
    note->setProperty("role", QStringLiteral("muted"));
    words->addWidget(heading);
    words->addWidget(note);
    header->addLayout(words, 1);
    layout->addLayout(header);

    auto* titleField = new FormField(tr("Notification Title"), QString(), QStringLiteral("title"), card);
    m_title = titleField->edit();
    connect(m_title, &QLineEdit::textChanged, m_state, &SendNotificationState::setTitle);
    connect(m_title, &QLineEdit::returnPressed, m_state, &SendNotificationState::_sendNotification);
    layout->addWidget(titleField);

    m_body = new QPlainTextEdit;
    m_body->setFixedHeight(m_body->fontMetrics().lineSpacing() * 5 + 22);
    m_body->setTabChangesFocus(true);
    connect(m_body, &QPlainTextEdit::textChanged, m_state,
            [this] { m_state->setBody(m_body->toPlainText()); });
    layout->addWidget(new FormField(tr("Message Body"), m_body, card));

    m_send = new QPushButton(card);
    m_send->setProperty("primary", true);
    m_send->setFixedHeight(54);
    m_send->setCursor(Qt::PointingHandCursor);
    m_spinner = new Spinner(m_send, 20, AppTheme::surface);
    m_spinner->hide();
    connect(m_send, &QPushButton::clicked, m_state, &SendNotificationState::_sendNotification);
    layout->addWidget(m_send);
    return card;
}

void SendNotification::render() {
    const bool busy = m_state->busy();
    m_send->setText(busy ? tr("Sending...") : tr("Send Notification"));
    m_send->setAccessibleName(m_send->text());
    m_send->setIcon(busy ? QIcon() : icons::icon(QStringLiteral("send"), AppTheme::surface, 20));
    m_spinner->setVisible(busy);
    if (busy) {
        const int textWidth = m_send->fontMetrics().horizontalAdvance(m_send->text());
        // Puts the spinner 10 to the left of the centred text. With a button 544 wide, a text of
        // 80 and a spinner of 20, the text starts at 232 and the spinner at 202, ending at 222.
        m_spinner->move((m_send->width() - textWidth) / 2 - m_spinner->width() - 10,
                        (m_send->height() - m_spinner->height()) / 2);
    }
    // A successful send empties the state; the fields follow it.
    if (m_title->text() != m_state->title())
        m_title->setText(m_state->title());
    // The comparison matters because setPlainText replaces the document and sends the cursor to
    // the start. When it does run, textChanged writes the same text back to the state, and the
    // exchange stops there.
    if (m_body->toPlainText() != m_state->body())
        m_body->setPlainText(m_state->body());
}
