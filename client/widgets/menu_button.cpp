#include "widgets/menu_button.h"

#include <QMenu>
#include <QToolButton>

void menubutton::openOnPress(QToolButton* button, QMenu* menu) {
    // The three dots (or the label) say there is a menu; the style's arrow beside them would say it twice.
    button->setProperty("role", QStringLiteral("menuButton"));
    QObject::connect(button, &QToolButton::clicked, menu,
                     [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
}
