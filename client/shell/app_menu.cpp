/*
 * Makes the program-wide menu actions, and a button that opens a menu of whatever actions it is
 * given. The two functions do not call each other: a caller makes the list and can pass it to the
 * button. Each action builds a new dialog every time it is triggered and hands it to Dialogs::ask.
 */
#include "shell/app_menu.h"

#include "app_context.h"
#include "platform/dialogs.h"
#include "shell/about_box.h"
#include "shell/language_dialog.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/menu_button.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QToolButton>

// The parent owns both actions and is also the context of their connections, so nothing fires once
// it is gone. AppContext is captured by reference and must outlive them.
QList<QAction*> appMenuActions(AppContext& context, QObject* parent) {
    auto* language = new QAction(icons::icon(QStringLiteral("translate"), AppTheme::ink),
                                 QCoreApplication::translate("AppMenu", "Language"), parent);
    QObject::connect(language, &QAction::triggered, parent,
                     [&context] { context.dialogs().ask(languageDialog(context)); });
    auto* about = new QAction(icons::icon(QStringLiteral("info"), AppTheme::ink),
                              QCoreApplication::translate("AppMenu", "About"), parent);
    QObject::connect(about, &QAction::triggered, parent,
                     [&context] { context.dialogs().ask(aboutBox(context)); });
    return {language, about};
}

QToolButton* overflowButton(const QList<QAction*>& actions, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(icons::icon(QStringLiteral("more_vert"), AppTheme::inkSoft, 24));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(40, 40);
    button->setAutoRaise(true);
    button->setAccessibleName(QCoreApplication::translate("AppMenu", "More options"));
    button->setToolTip(button->accessibleName());
    button->setCursor(Qt::PointingHandCursor);
    auto* menu = new QMenu(button);
    // A menu does not take ownership of actions added this way, so they must stay alive under
    // their own parent while the button is in use.
    menu->addActions(actions);
    menubutton::openOnPress(button, menu);
    return button;
}
