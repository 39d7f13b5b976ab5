#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QStackedWidget;
class QWidget;
class Messenger;
class Page;
class PullToRefresh;
class SearchField;

// The stack of pages in the one window. Pages are owned by the stack; a page taken off it is deleted.
// It also holds the window's keys that act on the page on top (back, reload, search, the page
// actions'), whatever has the focus in the window.
class Navigator : public QObject {
    Q_OBJECT
public:
    Navigator(QStackedWidget& stack, Messenger& messenger, QObject* parent = nullptr);

    // The window's keys, as shown in tooltips and accessible descriptions.
    static QKeySequence backKey() { return QKeySequence(Qt::Key_Escape); }

    // Open on top: Back returns to the page below.
    void push(QWidget* page);
    // Swap the current page for another.
    void replace(QWidget* page);
    // Empty the stack and show one page, so Back cannot return anywhere.
    void clearAndShow(QWidget* page);
    // Close the current page; the bottom page stays. Returns whether a page was closed.
    bool pop();
    // Back gesture (Esc, Alt+Left, back arrow): closes an open titled banner first, otherwise the top page.
    bool goBack();
    // Reload (F5): the page on top reloads as its pull-down refresh would, whatever has the focus, and
    // also while it shows an empty or failed list instead of its pull area. Returns whether it can.
    bool refreshTop();
    // A page action's key (Ctrl+E, Ctrl+P): runs the action of the page on top that has this key,
    // whatever has the focus in the window. Returns whether the page has one and it ran.
    bool triggerTop(const QKeySequence& key);
    // Search (Ctrl+F): the focus goes to the search field the page on top shows, its text selected
    // so typing replaces it. Returns whether the page shows one.
    bool focusSearch();
    // Pop everything above the bottom page.
    void backToFirst();
    // Whether the page on top has a job for this window key now: its keys then go to it before any
    // field that would take them for itself.
    bool topUses(const QKeySequence& key) const;

    QWidget* top() const;
    int depth() const;
    QList<QWidget*> pages() const;

Q_SIGNALS:
    void changed();

private:
    static QList<QKeySequence> windowKeys();
    void bindWindowKeys();
    void runKey(const QKeySequence& key);
    Page* topPage() const;
    PullToRefresh* topRefresher() const;
    QAction* topAction(const QKeySequence& key) const;
    SearchField* topSearchField() const;
    void show(QWidget* page);
    void discard(QWidget* page);

    QStackedWidget& m_stack;
    Messenger& m_messenger;
};
