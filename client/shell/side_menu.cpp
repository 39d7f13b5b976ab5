#include "shell/side_menu.h"

#include "app_context.h"
#include "shell/destinations.h"
#include "shell/navigator.h"
#include "shell/screens.h"
#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

// The selection is fixed at construction: an entry does not become selected by a click, since the
// page that opens brings a menu of its own.
MenuItem::MenuItem(const QString& icon, const QString& label, bool selected, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_selected(selected) {
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize MenuItem::sizeHint() const {
    // The menu is 280 wide and its list has margins of 16 on both sides, which leaves 248. The
    // fixed vertical policy holds the height at 46.
    return {248, 46};
}

void MenuItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0, 2, 0, -2);
    if (m_selected || m_hovered || (m_keyboardFocus && hasFocus())) {
        QPainterPath path;
        path.addRoundedRect(box, 10, 10);
        painter.fillPath(path, AppTheme::faded(AppTheme::surface, m_selected ? 38 : 18));
    }
    const QColor ink = !isEnabled() ? AppTheme::faded(AppTheme::surface, 90)
                       : m_selected ? AppTheme::surface
                                    : AppTheme::faded(AppTheme::surface, 179);
    painter.setPen(ink);
    painter.setFont(AppTheme::iconFont(22));
    painter.drawText(QRectF(box.left() + 14, box.top(), 24, box.height()), Qt::AlignCenter,
                     icons::glyph(m_icon));
    painter.setFont(AppTheme::font(TextSize::body, m_selected ? QFont::Bold : QFont::Normal));
    painter.drawText(box.adjusted(52, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
}

void MenuItem::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void MenuItem::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void MenuItem::focusInEvent(QFocusEvent* event) {
    // Set before the base handler, which schedules the repaint that reads it. A click or the
    // window becoming active again counts as no keyboard focus.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
                      event->reason() == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
}

void MenuItem::focusOutEvent(QFocusEvent* event) {
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}

SideMenu::SideMenu(AppContext& context, DestinationId index, std::function<void(DestinationId)> onNavigated,
                   QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_index(index)
    , m_onNavigated(std::move(onNavigated))
    , m_status(tr("Loading...")) {
    setObjectName(QStringLiteral("sideMenu"));
    AppTheme::setRole(this, AppTheme::Role::sideMenu);
    setAttribute(Qt::WA_StyledBackground);
    setFixedWidth(280);
    setAccessibleName(tr("Side menu"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(space::none);
    layout->addWidget(_buildHeader());

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The entries scroll into view as they take the focus: no nameless stop of its own.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* entries = new QWidget(scroll);
    auto* list = new QVBoxLayout(entries);
    list->setContentsMargins(space::lg, space::sm, space::lg, space::lg);
    list->setSpacing(space::hair);
    for (const Destination& destination : destinations::all()) {
        auto* item =
            new MenuItem(destination.menuIcon, destination.text(), destination.index == index, entries);
        const DestinationId target = destination.index;
        if (context.screens().available(target))
            connect(item, &MenuItem::clicked, this, [this, target] { _navigateTo(target); });
        else {
            item->setEnabled(false);
            item->setToolTip(tr("Coming soon"));
        }
        list->addWidget(item);
    }
    auto* divider = new QFrame(entries);
    divider->setFixedHeight(1);
    divider->setProperty("role", QStringLiteral("menuDivider"));
    list->addSpacing(8);
    list->addWidget(divider);
    list->addSpacing(8);
    auto* logout = new MenuItem(QStringLiteral("logout"), tr("Logout"), false, entries);
    connect(logout, &MenuItem::clicked, this, [this] { _navigateTo(destinations::logout); });
    list->addWidget(logout);
    list->addStretch();
    scroll->setWidget(entries);
    layout->addWidget(scroll, 1);
}

QWidget* SideMenu::_buildHeader() {
    auto* header = new QWidget(this);
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(space::lg, space::xxxl, space::lg, space::lg);
    layout->setSpacing(space::md);
    auto* circle = new QLabel(header);
    circle->setFixedSize(84, 84);
    circle->setProperty("role", QStringLiteral("menuLogo"));
    circle->setPixmap(AppTheme::logo(60));
    circle->setAlignment(Qt::AlignCenter);
    circle->setAccessibleName(tr("Kivora Party logo"));
    layout->addWidget(circle, 0, Qt::AlignHCenter);
    auto* title = new QLabel(tr("PARTY PANEL"), header);
    QFont titleFont = AppTheme::font(TextSize::title, QFont::Bold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    title->setFont(titleFont);
    title->setProperty("role", QStringLiteral("menuTitle"));
    layout->addWidget(title, 0, Qt::AlignHCenter);
    m_chip = new QLabel(header);
    m_chip->setTextFormat(Qt::PlainText);
    m_chip->setProperty("role", QStringLiteral("statusChip"));
    m_chip->setFont(AppTheme::font(TextSize::caption, QFont::Bold));
    layout->addWidget(m_chip, 0, Qt::AlignHCenter);
    showStatus(m_status);
    return header;
}

// The match is exact: "Active" gets the success tone and "Deactive" the error tone. Other text,
// such as the loading text, is shown as it came and without a tone.
void SideMenu::showStatus(const QString& status) {
    m_status = status;
    const QString tone = status == QStringLiteral("Active")     ? QStringLiteral("success")
                         : status == QStringLiteral("Deactive") ? QStringLiteral("error")
                                                                : QString();
    // The status is compared in English and shown in the reader's language.
    const QString shown = status == QStringLiteral("Active")     ? tr("Active")
                          : status == QStringLiteral("Deactive") ? tr("Deactive")
                                                                 : status;
    m_chip->setText(tr("Party Status: %1").arg(shown));
    m_chip->setAccessibleName(m_chip->text());
    m_chip->setProperty("tone", tone);
    // Style rules that depend on a dynamic property are not evaluated again when it changes, so
    // without this the chip would keep its former colours.
    AppTheme::repolish(m_chip);
    Q_EMIT statusChanged(status);
}

void SideMenu::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // exchange sets the flag and returns its old value, so the status is requested on the first
    // show only, not whenever the frame hides and shows the menu as its width changes. The
    // returned task is dropped: a QCoro coroutine starts at once and runs on without it.
    if (!std::exchange(m_checked, true))
        checkAPIStatus();
}

void SideMenu::_navigateTo(DestinationId index) {
    if (index == m_index)
        return;
    // Copied out: showing another page deletes this menu along with the page that holds it.
    AppContext& context = m_context;
    const auto onNavigated = m_onNavigated;
    QWidget* page = context.screens().destination(index);
    if (!page)
        return;
    context.navigator().clearAndShow(page);
    if (onNavigated)
        onNavigated(index);
}

QCoro::Task<> SideMenu::checkAPIStatus() {
    // The menu can be deleted while the reply is pending, for instance by navigating away. The
    // QPointer then turns null and the result is dropped without touching a member.
    QPointer self(this);
    const QString status = co_await m_context.partyStatus().checkAPIStatus();
    // An empty reply keeps the text already in the chip.
    if (self && !status.isEmpty())
        showStatus(status);
}
