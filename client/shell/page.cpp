/*
 * Maps a widget's address to its contract for the contract's lifetime.
 */
#include "shell/page.h"

#include <QHash>

namespace {
// The GUI thread's pages and their contracts.
QHash<const QWidget*, Page*>& contracts() {
    static QHash<const QWidget*, Page*> table;
    return table;
}
} // namespace

Page* Page::of(const QWidget* page) {
    return contracts().value(page);
}

Page::Page(const QWidget* page)
    : m_page(page) {
    if (m_page)
        contracts().insert(m_page, this);
}

Page::~Page() {
    // A later contract for the same widget replaces the entry and must keep it.
    if (m_page && contracts().value(m_page) == this)
        contracts().remove(m_page);
}
