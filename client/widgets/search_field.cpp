/*
 * Sets up a line edit for searching, its hint serving as placeholder and accessible name.
 */
#include "widgets/search_field.h"

#include "platform/qt_workarounds/line_edit_clear_button.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/shortcut_hint.h"

#include <QAction>

SearchField::SearchField(const QString& hint, QWidget* parent)
    : QLineEdit(parent) {
    setPlaceholderText(hint);
    setAccessibleName(hint);
    addAction(icons::icon(QStringLiteral("search"), AppTheme::muted), QLineEdit::LeadingPosition)
        ->setText(tr("Search"));
    setClearButtonEnabled(true);
    // Fills the tooltip and the accessible description, leaving the accessible name to the hint.
    shortcuthint::show(this, tr("Search"), key());
    qtworkarounds::nameClearButton(this, tr("Clear search"));
}
