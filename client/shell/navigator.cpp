#include "shell/navigator.h"

#include "shell/messenger.h"
#include "shell/page.h"
#include "widgets/pull_refresh.h"
#include "widgets/search_field.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStackedWidget>
#include <QTextEdit>

#include <functional>

namespace {

const QKeySequence altBack(Qt::ALT | Qt::Key_Left);

// The match is exact, so Alt+Left with Ctrl held as well is not a back key.
bool isBackKey(const QKeyEvent* key) {
    const QKeySequence pressed(key->keyCombination());
    return pressed == Navigator::backKey() || pressed == altBack;
}

// The back keys belong to what stands over the page first: while a menu, a drop-down list or a
// dialog is open, the window's back does not fire, and Alt+Left closes what is open as Esc does,
// however the key reached the program.
class OpenFirst : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // A popup is dealt with before a dialog, so a drop-down list opened inside a dialog closes
        // first and the dialog stays.
        QWidget* popup = QApplication::activePopupWidget();
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if ((!popup && !dialog) || !isBackKey(key))
            return QObject::eventFilter(watched, event);
        // Accepting the override tells Qt to deliver the key as an ordinary press instead of
        // firing the window's shortcut. That press then comes through this filter again.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        // Of the two keys only Alt+Left is handled here; backKey() goes on to the popup or dialog,
        // which treats it in its own way.
        if (QKeySequence(key->keyCombination()) != altBack)
            return QObject::eventFilter(watched, event);
        if (popup)
            popup->close();
        else
            dialog->reject();
        return true;
    }
};

// Qt's fields that take keys by the platform's bindings before the window's shortcuts see them.
bool isField(QObject* object) {
    return qobject_cast<QLineEdit*>(object) || qobject_cast<QAbstractSpinBox*>(object) ||
           qobject_cast<QComboBox*>(object) || qobject_cast<QTextEdit*>(object) ||
           qobject_cast<QPlainTextEdit*>(object) || qobject_cast<QAbstractItemView*>(object);
}

// The keys of the page on top are the page's before they are the focused field's. A field may take a
// key as its own before the window's shortcuts see it (Qt's line edit, spin box and date edit on X11
// take Ctrl+E as end of line), so the page's Ctrl+E would do nothing from the search field. While the
// page has a job for the key, no field in the window is offered it; a key the page has no use for at
// the moment (no export on this page, no page to go back to) stays the field's. What a page opens
// over itself (a drawer that Esc closes) still takes the keys it claims: it is no field.
class PageFirst : public QObject {
public:
    PageFirst(QWidget& window, std::function<bool(const QKeySequence&)> pageUses, QObject* parent)
        : QObject(parent)
        , m_window(window)
        , m_pageUses(std::move(pageUses)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride || !isField(watched) ||
            static_cast<QWidget*>(watched)->window() != &m_window)
            return QObject::eventFilter(watched, event);
        if (!m_pageUses(QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination())))
            return QObject::eventFilter(watched, event);
        // Not overridden: the window's shortcut takes the key.
        event->ignore();
        return true;
    }

private:
    QWidget& m_window;
    std::function<bool(const QKeySequence&)> m_pageUses;
};

} // namespace

Navigator::Navigator(QStackedWidget& stack, Messenger& messenger, QObject* parent)
    : QObject(parent)
    , m_stack(stack)
    , m_messenger(messenger) {
    bindWindowKeys();
}

void Navigator::bindWindowKeys() {
    QWidget* window = m_stack.window();
    for (const QKeySequence& key : windowKeys()) {
        auto* shortcut = new QShortcut(key, window);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, key] { runKey(key); });
    }
    QCoreApplication::instance()->installEventFilter(new OpenFirst(this));
    QCoreApplication::instance()->installEventFilter(new PageFirst(
        *window, [this](const QKeySequence& key) { return topUses(key); }, this));
}

QList<QKeySequence> Navigator::windowKeys() {
    // Ctrl+E and Ctrl+P are the page actions' keys (see Scaffold::addPageAction).
    return {backKey(),
            altBack,
            QKeySequence(QKeySequence::Refresh),
            SearchField::key(),
            QKeySequence(Qt::CTRL | Qt::Key_E),
            QKeySequence(QKeySequence::Print)};
}

void Navigator::runKey(const QKeySequence& key) {
    if (key == backKey() || key == altBack)
        goBack();
    else if (key == QKeySequence(QKeySequence::Refresh))
        refreshTop();
    else if (key == SearchField::key())
        focusSearch();
    else
        triggerTop(key);
}

bool Navigator::topUses(const QKeySequence& key) const {
    if (!windowKeys().contains(key))
        return false;
    if (key == backKey() || key == altBack)
        return m_messenger.bannerOpen() || depth() > 1;
    if (key == QKeySequence(QKeySequence::Refresh))
        return topRefresher() != nullptr;
    if (key == SearchField::key())
        return topSearchField() != nullptr;
    return topAction(key) != nullptr;
}

Page* Navigator::topPage() const {
    return top() ? Page::of(top()) : nullptr;
}

PullToRefresh* Navigator::topRefresher() const {
    const Page* page = topPage();
    return page ? page->refresher() : nullptr;
}

QAction* Navigator::topAction(const QKeySequence& key) const {
    if (const Page* page = topPage())
        for (QAction* action : page->pageActions())
            if (action->shortcut() == key && action->isEnabled())
                return action;
    return nullptr;
}

SearchField* Navigator::topSearchField() const {
    const Page* page = topPage();
    SearchField* field = page ? page->searchField() : nullptr;
    return field && field->isVisible() && field->isEnabled() ? field : nullptr;
}

void Navigator::show(QWidget* page) {
    m_stack.addWidget(page);
    m_stack.setCurrentWidget(page);
}

// Removing a page from the stack does not delete it. The deletion is deferred because the request
// may come from a handler of that very page, which must be able to return first.
void Navigator::discard(QWidget* page) {
    m_stack.removeWidget(page);
    page->hide();
    page->deleteLater();
}

void Navigator::push(QWidget* page) {
    show(page);
    Q_EMIT changed();
}

void Navigator::replace(QWidget* page) {
    // Read before show(), after which top() would be the new page. Showing first also keeps the
    // page underneath from appearing in between.
    QWidget* old = top();
    show(page);
    if (old)
        discard(old);
    Q_EMIT changed();
}

void Navigator::clearAndShow(QWidget* page) {
    // The list is taken before the new page is added, so the loop cannot discard that one.
    const QList<QWidget*> old = pages();
    show(page);
    for (QWidget* p : old)
        discard(p);
    Q_EMIT changed();
}

bool Navigator::pop() {
    // The last page is never popped, so the window is not left empty.
    if (depth() <= 1)
        return false;
    discard(top());
    Q_EMIT changed();
    return true;
}

// One press does one thing: with a banner open it closes the banner, and only the next press
// leaves the page. False means there was nothing to go back from.
bool Navigator::goBack() {
    if (m_messenger.closeBanner())
        return true;
    return pop();
}

bool Navigator::refreshTop() {
    PullToRefresh* refresher = topRefresher();
    if (!refresher)
        return false;
    refresher->trigger();
    return true;
}

bool Navigator::triggerTop(const QKeySequence& key) {
    QAction* action = topAction(key);
    if (!action)
        return false;
    action->trigger();
    return true;
}

bool Navigator::focusSearch() {
    SearchField* field = topSearchField();
    if (!field)
        return false;
    field->setFocus(Qt::ShortcutFocusReason);
    field->selectAll();
    return true;
}

// Announces the change once, after the loop, and does so even if the first page was already alone.
void Navigator::backToFirst() {
    while (depth() > 1)
        discard(top());
    Q_EMIT changed();
}

QWidget* Navigator::top() const {
    return m_stack.count() ? m_stack.widget(m_stack.count() - 1) : nullptr;
}

int Navigator::depth() const {
    return m_stack.count();
}

QList<QWidget*> Navigator::pages() const {
    QList<QWidget*> list;
    for (int i = 0; i < m_stack.count(); ++i)
        list << m_stack.widget(i);
    return list;
}
