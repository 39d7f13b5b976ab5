/*
 * Keeps a round button in the bottom-right corner of its parent by watching the parent's resize
 * events, and builds the matching header button. The parent is required: the constructor installs
 * the filter on it and measures it at once.
 */
#include "widgets/floating_button.h"

#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QEvent>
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
    // Comes after setFixedSize, as the corner is worked out from the button's own size.
    place();
}

bool FloatingButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QToolButton::eventFilter(watched, event);
}

void FloatingButton::place() {
    const QWidget* page = parentWidget();
    // On a page of 400 by 600 the button's top-left lands at 320, 520: 56 for itself and 24 of
    // inset.
    move(page->width() - width() - inset, page->height() - height() - inset);
    // Siblings created later stack above the button, so each placing raises it again.
    raise();
}

QPushButton* headerButton(const QString& icon, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(icons::icon(icon, AppTheme::onColour, 20), text, parent);
    button->setProperty("primary", true);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}
