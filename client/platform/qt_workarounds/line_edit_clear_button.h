#pragma once

#include <QtGlobal>

class QLineEdit;
class QString;

// Qt behaviour, seen with Qt 6.4.2 and assumed for every Qt 6 before it: the clear button that
// QLineEdit::setClearButtonEnabled adds has no accessible name, so a screen reader says only
// "button", and it is found only through its action's private object name,
// "_q_qlineeditclearaction". Newer Qt versions are checked before this is widened to them
// (qt_workarounds_tests).
namespace qtworkarounds {

inline constexpr bool lineEditClearButtonUnnamed = QT_VERSION < QT_VERSION_CHECK(6, 5, 0);

// Gives the line edit's clear button `name`, as accessible name and tool tip. False, with a
// warning, when Qt's clear action or its button was not found.
bool nameClearButton(QLineEdit* edit, const QString& name);

} // namespace qtworkarounds
