/*
 * Passes a page its width class when resizing changes it.
 */
#include "shell/responsive_page.h"

#include <QResizeEvent>

ResponsivePage::ResponsivePage(QWidget* parent)
    : QWidget(parent)
    , Page(this) {}

void ResponsivePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const WidthClass now = widthClassOf(event->size().width());
    // Without m_applied, a first size in Mobile, the initial value, would apply nothing.
    if (m_applied && now == m_class)
        return;
    m_class = now;
    m_applied = true;
    applyWidthClass(now);
}
