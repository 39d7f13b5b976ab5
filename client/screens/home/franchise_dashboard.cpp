#include "screens/home/franchise_dashboard.h"

#include "app_context.h"
#include "shell/app_menu.h"
#include "shell/destinations.h"
#include "shell/navigator.h"
#include "shell/scaffold.h"
#include "shell/screens.h"
#include "shell/title_bar.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/pull_refresh.h"

#include <QEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

DashboardTile::DashboardTile(const QString& icon, const QString& label, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon) {
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void DashboardTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(3, 2, -3, -4);
    // A soft shadow under the card, then the card.
    for (int i = 3; i > 0; --i) {
        QPainterPath shadow;
        shadow.addRoundedRect(box.translated(0, i * 0.8).adjusted(-i * 0.6, 0, i * 0.6, 0), 16, 16);
        QColor tint = AppTheme::ink;
        tint.setAlpha(6 + (3 - i) * 4);
        painter.fillPath(shadow, tint);
    }
    QPainterPath card;
    card.addRoundedRect(box, 16, 16);
    painter.fillPath(card, m_hovered && isEnabled() ? AppTheme::tileHover : AppTheme::surface);
    if (hasFocus()) {
        painter.setPen(QPen(AppTheme::secondary, 2));
        painter.drawPath(card);
    }
    const qreal contentHeight = 40 + 10 + 36;
    const qreal top = box.top() + (box.height() - contentHeight) / 2;
    painter.setPen(isEnabled() ? AppTheme::brand : AppTheme::disabledMark);
    painter.setFont(AppTheme::iconFont(40));
    painter.drawText(QRectF(box.left(), top, box.width(), 40), Qt::AlignCenter, icons::glyph(m_icon));
    painter.setPen(isEnabled() ? AppTheme::ink : AppTheme::disabledInk);
    painter.setFont(AppTheme::font(11, QFont::Bold));
    painter.drawText(QRectF(box.left() + 8, top + 50, box.width() - 16, 36),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());
}

void DashboardTile::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void DashboardTile::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

Franchisedashboard::Franchisedashboard(AppContext& context, QWidget* parent)
    : ResponsivePage(parent)
    , m_context(context)
    , m_scaffold(new Scaffold(context, destinations::dashboard, {tr("Dashboard"), false, true}, this))
    , m_refresh(new PullToRefresh(this))
    , m_contentLayout(new QVBoxLayout)
    , m_grid(new QGridLayout) {
    setAccessibleName(tr("Dashboard"));
    m_scaffold->setBackground(AppTheme::pageGrey);

    auto* scroll = new QScrollArea(m_refresh);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    content->setLayout(m_contentLayout);
    m_grid->setSpacing(16);
    m_contentLayout->addLayout(m_grid);
    m_contentLayout->addStretch();
    scroll->setWidget(content);
    m_refresh->setContent(scroll);

    // The heading stays above the scrolling grid, so the program's menu (About) beside it is in
    // sight even when a narrow wide window makes the grid scroll sideways. In the compact layout the
    // menu is the title bar's own.
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* heading = new QLabel(tr("Quick Actions"), page);
    heading->setFont(AppTheme::font(18, QFont::Bold));
    heading->setProperty("role", QStringLiteral("ink"));
    const QList<QAction*> programActions = appMenuActions(context, this);
    for (QAction* action : programActions)
        m_scaffold->titleBar()->addOverflowAction(action);
    m_wideMenu = overflowButton(programActions, page);
    m_headingRow = new QHBoxLayout;
    m_headingRow->addWidget(heading, 1, Qt::AlignVCenter);
    m_headingRow->addWidget(m_wideMenu, 0, Qt::AlignVCenter);
    column->addLayout(m_headingRow);
    column->addWidget(m_refresh, 1);
    m_scaffold->setContent(page);

    for (const Destination& destination : destinations::all()) {
        if (destination.index == destinations::dashboard)
            continue;
        auto* tile = new DashboardTile(destination.tileIcon, destination.text(), content);
        if (context.screens().available(destination.index)) {
            const int target = destination.index;
            connect(tile, &DashboardTile::clicked, this, [this, target] { open(target); });
        } else {
            tile->setEnabled(false);
            tile->setToolTip(tr("Coming soon"));
        }
        m_tiles << tile;
    }
    placeTiles(2);

    // Nothing on this page comes from the backend: a refresh only shows the indicator for a moment.
    connect(m_refresh, &PullToRefresh::refreshRequested, this,
            [this] { QTimer::singleShot(1000, m_refresh, [this] { m_refresh->setRefreshing(false); }); });
}

void Franchisedashboard::open(int index) {
    m_context.navigator().push(m_context.screens().destination(index));
}

void Franchisedashboard::placeTiles(int columns) {
    for (DashboardTile* tile : m_tiles)
        m_grid->removeWidget(tile);
    for (int i = 0; i < m_tiles.size(); ++i)
        m_grid->addWidget(m_tiles[i], i / columns, i % columns);
    for (int column = 0; column < 4; ++column)
        m_grid->setColumnStretch(column, column < columns ? 1 : 0);
}

void Franchisedashboard::applyWidthClass(WidthClass widthClass) {
    const bool wideLayout = widthClass == WidthClass::Desktop;
    m_wideMenu->setVisible(wideLayout);
    const int margin = wideLayout ? 40 : 18;
    m_headingRow->setContentsMargins(margin, margin, margin, 0);
    m_contentLayout->setContentsMargins(margin, 12, margin, margin);
    placeTiles(wideLayout ? 4 : 2);
}
