#pragma once

#include <QList>

class PullToRefresh;
class QAction;
class QWidget;
class SearchField;

// What the shell asks of a page, instead of looking into its widgets. The window's keys act on the
// page on top through it: F5 starts its refresh, Ctrl+F goes to its search field, a page action's
// key runs that action. Esc and Alt+Left are the stack's on every page (an open titled banner
// closes first, then the page). A framed page's contract is its frame (Scaffold); the two pages
// drawn without one (login, registration) are their own, and offer none of these.
class Page {
public:
    // The contract of a page of the stack, nullptr for a widget without one.
    static Page* of(const QWidget* page);

    // The refresh that F5 and pulling down start, once the page has one.
    virtual PullToRefresh* refresher() const { return nullptr; }
    // The page's actions ("Export CSV", "Print"), each with its key.
    virtual QList<QAction*> pageActions() const { return {}; }
    // The field Ctrl+F goes to, when the page has one.
    virtual SearchField* searchField() const { return nullptr; }

    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

protected:
    // Becomes the contract of `page` for as long as it lives.
    explicit Page(const QWidget* page);
    virtual ~Page();

private:
    const QWidget* m_page;
};
