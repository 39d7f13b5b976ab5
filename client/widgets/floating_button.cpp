#include "widgets/floating_button.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/figures.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

constexpr int diameter = 56;
constexpr int inset = 24;

} // namespace

FloatingButton::FloatingButton(const QString& icon, const QString& accessibleName, QWidget* parent,
                               int iconSize)
    : QToolButton(parent) {
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    setIcon(icons::icon(icon, AppTheme::onColour, iconSize));
    setIconSize(QSize(iconSize, iconSize));
    setFixedSize(diameter, diameter);
    setCursor(Qt::PointingHandCursor);
    setProperty("role", QStringLiteral("fab"));
    parent->installEventFilter(this);
    place();
}

bool FloatingButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QToolButton::eventFilter(watched, event);
}

void FloatingButton::place() {
    const QWidget* page = parentWidget();
    move(page->width() - width() - inset, page->height() - height() - inset);
    raise();
}

QPushButton* actionHeader(QWidget* header, const QString& title, const QString& icon, const QString& text) {
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(figures::pageTitle(title, header));
    layout->addStretch();
    auto* button = new QPushButton(icons::icon(icon, AppTheme::onColour, 20), text, header);
    button->setProperty("primary", true);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    layout->addWidget(button);
    return button;
}
