#pragma once

#include <QList>

class AppContext;
class QAction;
class QObject;
class QToolButton;
class QWidget;

// The entries about the program as a whole rather than one page ("Language", "About"), for the overflow menu
// (⋮) beside the home page's title: in the compact title bar and beside the wide layout's title
// alike, so the two menus never differ. A new program-wide entry is one more action here.
QList<QAction*> appMenuActions(AppContext& context, QObject* parent);

// A ⋮ button ("More options") that opens a menu of `actions`, for a title that is not a title bar.
QToolButton* overflowButton(const QList<QAction*>& actions, QWidget* parent);
