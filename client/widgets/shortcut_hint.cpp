#include "widgets/shortcut_hint.h"

#include <QCoreApplication>
#include <QWidget>

namespace shortcuthint {

QString keyText(const QKeySequence& key) {
    return key.toString(QKeySequence::NativeText);
}

QString tip(const QString& text, const QKeySequence& key) {
    if (key.isEmpty())
        return text;
    //: A control's tooltip: %1 is its name, %2 its key, such as Ctrl+E
    return QCoreApplication::translate("shortcuthint", "%1 (%2)").arg(text, keyText(key));
}

void show(QWidget* control, const QString& text, const QKeySequence& key) {
    control->setToolTip(tip(text, key));
    control->setAccessibleDescription(keyText(key));
}

} // namespace shortcuthint
