/*
 * Names the clear button by looking for the tool button whose default action is the line edit's
 * clear action.
 */
#include "platform/qt_workarounds/line_edit_clear_button.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>

bool qtworkarounds::nameClearButton(QLineEdit* edit, const QString& name) {
    if constexpr (!lineEditClearButtonUnnamed)
        return true;
    // Exists only once the clear button has been enabled; called earlier, this warns and returns
    // false.
    const auto* clear = edit->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction"));
    bool named = false;
    for (QToolButton* button : edit->findChildren<QToolButton*>())
        if (clear && button->defaultAction() == clear) {
            button->setAccessibleName(name);
            button->setToolTip(name);
            named = true;
        }
    if (!named)
        qWarning("Qt workaround: QLineEdit's clear button was not found; it stays unnamed");
    return named;
}
