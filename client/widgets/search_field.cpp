#include "widgets/search_field.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/shortcut_hint.h"

#include <QAction>
#include <QToolButton>

SearchField::SearchField(const QString& hint, QWidget* parent)
    : QLineEdit(parent) {
    setPlaceholderText(hint);
    setAccessibleName(hint);
    addAction(icons::icon(QStringLiteral("search"), AppTheme::muted), QLineEdit::LeadingPosition)
        ->setText(tr("Search"));
    setClearButtonEnabled(true);
    shortcuthint::show(this, tr("Search"), key());
    // The built-in clear button has no name of its own; give it one for screen readers and tests.
    const auto* clear = findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction"));
    for (QToolButton* button : findChildren<QToolButton*>()) {
        if (clear && button->defaultAction() == clear) {
            button->setAccessibleName(tr("Clear search"));
            button->setToolTip(button->accessibleName());
        }
    }
}
