#include "shell/title_bar.h"

#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

TitleBar::TitleBar(const QString& title, bool backArrow, bool centred, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("titleBar"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(56);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 16, 0);
    layout->setSpacing(8);
    constexpr int buttonSize = 40;
    if (backArrow) {
        auto* back = new QToolButton(this);
        back->setIcon(icons::icon(QStringLiteral("arrow_back"), AppTheme::onColour));
        back->setIconSize(QSize(24, 24));
        back->setFixedSize(buttonSize, buttonSize);
        back->setAccessibleName(QStringLiteral("Back"));
        back->setToolTip(QStringLiteral("Back"));
        back->setCursor(Qt::PointingHandCursor);
        connect(back, &QToolButton::clicked, this, &TitleBar::backRequested);
        layout->addWidget(back);
    } else {
        layout->addSpacing(8);
    }
    auto* label = new QLabel(title, this);
    label->setAccessibleName(title);
    layout->addWidget(label, 1, centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    // Balance the back arrow so a centred title sits in the middle of the bar.
    if (centred && backArrow)
        layout->addSpacing(buttonSize);
}
