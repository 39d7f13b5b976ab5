/*
 * Keeps the open pages as a stack in a QStackedWidget, where the last widget is the top page and
 * the one on view. Every change goes through show() and discard(), and the public operations emit
 * changed() once after their work is complete. Window shortcuts are bound to going back,
 * refreshing, searching and the page actions, which are looked up in the top page when the key is
 * pressed. An application-wide filter gives open popups and dialogs the back keys before the
 * window gets them.
 */
#include "shell/navigator.h"

#include "shell/messenger.h"
#include "shell/scaffold.h"
#include "widgets/pull_refresh.h"
#include "widgets/search_field.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QShortcut>
#include <QStackedWidget>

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

} // namespace

Navigator::Navigator(QStackedWidget& stack, Messenger& messenger, QObject* parent)
    : QObject(parent)
    , m_stack(stack)
    , m_messenger(messenger) {
    bindWindowKeys();
}

void Navigator::bindWindowKeys() {
    // The stack must already be inside its window when the navigator is made; otherwise window()
    // is the stack itself and the shortcuts are bound to that.
    QWidget* window = m_stack.window();
    const std::pair<QKeySequence, std::function<void()>> keys[] = {
        {backKey(), [this] { goBack(); }},
        {altBack, [this] { goBack(); }},
        {QKeySequence(QKeySequence::Refresh), [this] { refreshTop(); }},
        {SearchField::key(), [this] { focusSearch(); }},
        // The page actions' keys (see Scaffold::addPageAction).
        {QKeySequence(Qt::CTRL | Qt::Key_E), [this] { triggerTop(QKeySequence(Qt::CTRL | Qt::Key_E)); }},
        {QKeySequence(QKeySequence::Print), [this] { triggerTop(QKeySequence(QKeySequence::Print)); }},
    };
    for (const auto& [key, run] : keys) {
        auto* shortcut = new QShortcut(key, window);
        shortcut->setContext(Qt::WindowShortcut);
        // The connection keeps its own copy of the function, so the local array may go when this
        // returns.
        connect(shortcut, &QShortcut::activated, this, run);
    }
    // As a child of the navigator, the filter is removed along with it.
    QCoreApplication::instance()->installEventFilter(new OpenFirst(this));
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
    // A page's one refresh is its frame's.
    const Scaffold* scaffold = top() ? top()->findChild<Scaffold*>() : nullptr;
    if (!scaffold || !scaffold->refresher())
        return false;
    scaffold->refresher()->trigger();
    return true;
}

// Runs the first enabled action with this key and stops there. A disabled match is passed over and
// the search goes on through the page's other scaffolds.
bool Navigator::triggerTop(const QKeySequence& key) {
    QWidget* page = top();
    if (!page)
        return false;
    for (Scaffold* scaffold : page->findChildren<Scaffold*>())
        for (QAction* action : scaffold->pageActions())
            if (action->shortcut() == key && action->isEnabled()) {
                action->trigger();
                return true;
            }
    return false;
}

bool Navigator::focusSearch() {
    QWidget* page = top();
    if (!page)
        return false;
    // The one in view, when the page keeps another for its other layout.
    for (SearchField* field : page->findChildren<SearchField*>())
        if (field->isVisible() && field->isEnabled()) {
            field->setFocus(Qt::ShortcutFocusReason);
            field->selectAll();
            return true;
        }
    return false;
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
