#include "shell/title_bar.h"

#include "shell/navigator.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/menu_button.h"
#include "widgets/shortcut_hint.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

TitleBar::TitleBar(const QString& title, Options options, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("titleBar"));
    AppTheme::setRole(this, AppTheme::Role::titleBar);
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(56);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(space::sm, space::none, space::lg, space::none);
    layout->setSpacing(space::sm);
    constexpr int buttonSize = 40;
    if (options.backArrow) {
        auto* back = new QToolButton(this);
        back->setIcon(icons::icon(QStringLiteral("arrow_back"), AppTheme::onColour));
        back->setIconSize(QSize(24, 24));
        back->setFixedSize(buttonSize, buttonSize);
        back->setAccessibleName(tr("Back"));
        shortcuthint::show(back, back->accessibleName(), Navigator::backKey());
        back->setCursor(Qt::PointingHandCursor);
        connect(back, &QToolButton::clicked, this, &TitleBar::backRequested);
        layout->addWidget(back);
    } else {
        layout->addSpacing(8);
    }
    auto* label = new QLabel(title, this);
    label->setAccessibleName(title);
    layout->addWidget(label, 1, options.centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    // Balance the back arrow so a centred title sits in the middle of the bar.
    if (options.centred && options.backArrow) {
        layout->addSpacing(buttonSize);
        m_balanced = true;
    }
    // Made now, hidden until its first entry, so that Tab reaches it with the bar, before the page.
    m_menu = new QMenu(this);
    m_menu->setToolTipsVisible(true);
    m_overflow = new QToolButton(this);
    m_overflow->setIcon(icons::icon(QStringLiteral("more_vert"), AppTheme::onColour));
    m_overflow->setIconSize(QSize(24, 24));
    m_overflow->setFixedSize(buttonSize, buttonSize);
    m_overflow->setAccessibleName(tr("More options"));
    m_overflow->setToolTip(m_overflow->accessibleName());
    m_overflow->setCursor(Qt::PointingHandCursor);
    m_overflow->hide();
    menubutton::openOnPress(m_overflow, m_menu);
    layout->addWidget(m_overflow);
}

void TitleBar::addOverflowAction(QAction* action) {
    if (m_overflow->isHidden()) {
        // The button takes the place of the spacer that balanced the back arrow.
        if (m_balanced) {
            auto* row = static_cast<QHBoxLayout*>(layout());
            delete row->takeAt(row->indexOf(m_overflow) - 1);
        }
        m_overflow->show();
    }
    // The entry shows its key beside its text; its tooltip says it too, as the wide layout's button does.
    action->setToolTip(shortcuthint::tip(action->text(), action->shortcut()));
    m_menu->addAction(action);
}
