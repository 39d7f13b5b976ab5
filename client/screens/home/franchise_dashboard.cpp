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
#include "widgets/card.h"
#include "widgets/pull_refresh.h"
#include "widgets/reflow_grid.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

DashboardTile::DashboardTile(const QString& icon, const QString& label, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon) {
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    // Strong focus lets a tile be reached by Tab as well as by a click; paintEvent draws the ring
    // that shows it.
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void DashboardTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The tile's margins leave room for a row's shadow, which reaches as far.
    const QRectF box = QRectF(rect()).marginsRemoved(cards::shadowMargins(cards::rowElevation));
    cards::paint(painter, box, cards::radius, cards::rowElevation,
                 m_hovered && isEnabled() ? AppTheme::tileHover : AppTheme::surface);
    QPainterPath card;
    card.addRoundedRect(box, cards::radius, cards::radius);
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
    painter.setFont(AppTheme::font(TextSize::body, QFont::Bold));
    painter.drawText(QRectF(box.left() + 8, top + 50, box.width() - 16, 36),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());
}

void DashboardTile::enterEvent(QEnterEvent* event) {
    // The flag is kept by hand for paintEvent, and update() is needed because changing it does not
    // repaint the tile.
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
    : QWidget(parent)
    , m_context(context)
    , m_scaffold(new Scaffold(context, destinations::dashboard,
                              {.text = tr("Dashboard"), .backArrow = false, .centred = true}, this)) {
    setAccessibleName(tr("Dashboard"));
    m_scaffold->setBackground(AppTheme::pageGrey);

    // The heading is the page's own in both layouts (the frame's wide header would leave the compact
    // one without it); in the compact layout the program's menu is the title bar's.
    QVBoxLayout* column =
        m_scaffold->body({.wideMargins = {40, 40, 40, 40}, .compactMargins = {18, 18, 18, 18}});
    // Nothing here comes from the backend, and the page never leaves its content.
    m_scaffold->setRefreshIn(Scaffold::ContentState::Content);
    column->setSpacing(space::md);
    QWidget* page = m_scaffold->bodyWidget();
    auto* heading = new QLabel(tr("Quick Actions"), page);
    heading->setFont(AppTheme::font(TextSize::heading, QFont::Bold));
    heading->setProperty("role", QStringLiteral("ink"));
    const QList<QAction*> programActions = appMenuActions(context, this);
    for (QAction* action : programActions)
        m_scaffold->titleBar()->addOverflowAction(action);
    m_wideMenu = overflowButton(programActions, page);
    auto* headingRow = new QHBoxLayout;
    headingRow->addWidget(heading, 1, Qt::AlignVCenter);
    headingRow->addWidget(m_wideMenu, 0, Qt::AlignVCenter);
    column->addLayout(headingRow);
    m_grid = new ReflowGrid(page);
    m_grid->setSpacing(space::lg);
    // A tile is a little wider than high at every width.
    m_grid->setAspect(1.2);
    m_grid->setColumns(2);
    column->addWidget(m_grid);
    column->addStretch();

    for (const Destination& destination : destinations::all()) {
        if (destination.index == destinations::dashboard)
            continue;
        auto* tile = new DashboardTile(destination.tileIcon, destination.text(), m_grid);
        if (context.screens().available(destination.index)) {
            const DestinationId target = destination.index;
            connect(tile, &DashboardTile::clicked, this, [this, target] { open(target); });
        } else {
            tile->setEnabled(false);
            tile->setToolTip(tr("Coming soon"));
        }
        m_tiles << tile;
        m_grid->addWidget(tile);
    }

    // Nothing on this page comes from the backend: a refresh only shows the indicator for a moment.
    PullToRefresh* refresh = m_scaffold->refresher();
    connect(refresh, &PullToRefresh::refreshRequested, this,
            [refresh] { QTimer::singleShot(1000, refresh, [refresh] { refresh->setRefreshing(false); }); });
    connect(m_scaffold, &Scaffold::widthClassChanged, this, &Franchisedashboard::applyWidthClass);
}

PullToRefresh& Franchisedashboard::refresher() const {
    return *m_scaffold->refresher();
}

void Franchisedashboard::open(DestinationId index) {
    m_context.navigator().push(m_context.screens().destination(index));
}

void Franchisedashboard::applyWidthClass(WidthClass widthClass) {
    // Desktop is the single wide case, with four columns and the heading's menu button. Any other
    // width class gets two columns and relies on the title bar's menu.
    const bool wideLayout = widthClass == WidthClass::Desktop;
    m_wideMenu->setVisible(wideLayout);
    m_grid->setColumns(wideLayout ? 4 : 2);
}
