#include "shell/navigator.h"

#include "shell/messenger.h"
#include "shell/scaffold.h"
#include "widgets/pull_refresh.h"

#include <QAction>
#include <QKeySequence>

#include <QStackedWidget>

Navigator::Navigator(QStackedWidget& stack, Messenger& messenger, QObject* parent)
    : QObject(parent)
    , m_stack(stack)
    , m_messenger(messenger) {}

void Navigator::show(QWidget* page) {
    m_stack.addWidget(page);
    m_stack.setCurrentWidget(page);
}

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
    QWidget* old = top();
    show(page);
    if (old)
        discard(old);
    Q_EMIT changed();
}

void Navigator::clearAndShow(QWidget* page) {
    const QList<QWidget*> old = pages();
    show(page);
    for (QWidget* p : old)
        discard(p);
    Q_EMIT changed();
}

bool Navigator::pop() {
    if (depth() <= 1)
        return false;
    discard(top());
    Q_EMIT changed();
    return true;
}

bool Navigator::goBack() {
    if (m_messenger.closeBanner())
        return true;
    return pop();
}

bool Navigator::refreshTop() {
    QWidget* page = top();
    const QList<PullToRefresh*> pulls = page ? page->findChildren<PullToRefresh*>() : QList<PullToRefresh*>();
    if (pulls.isEmpty())
        return false;
    // The one in view, when the page keeps another for its other layout.
    PullToRefresh* pull = pulls.first();
    for (PullToRefresh* each : pulls)
        if (each->isVisible())
            pull = each;
    pull->trigger();
    return true;
}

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
