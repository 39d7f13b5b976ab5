#pragma once

#include <QKeySequence>
#include <QString>

class QWidget;

// A control's key, shown where users look for it: after its name in the tooltip
// ("Export CSV (Ctrl+E)") and, for assistive technology, as its accessible description. Keys are
// written the platform's own way (Ctrl+E here, ⌘E on a Mac).
namespace shortcuthint {

QString keyText(const QKeySequence& key);
// "Export CSV (Ctrl+E)"; the text alone for no key.
QString tip(const QString& text, const QKeySequence& key);
void show(QWidget* control, const QString& text, const QKeySequence& key);

} // namespace shortcuthint
