/*
 * Wraps items onto as many lines as the width requires. `setGeometry` and `heightForWidth` share
 * `place`, one moving the items and the other only measuring, so the height reported for a width
 * is the height the lines really take. The layout owns the items in its list until `takeAt` hands
 * one back to the caller.
 */
#include "widgets/flow_layout.h"

#include "theme/app_theme.h"

#include <QWidget>

FlowLayout::FlowLayout(int spacing, QWidget* parent)
    : QLayout(parent) {
    setSpacing(spacing);
    setContentsMargins(QMargins());
}

FlowLayout::~FlowLayout() {
    qDeleteAll(m_items);
}

void FlowLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

QLayoutItem* FlowLayout::takeAt(int index) {
    // Null past the end is what ends the usual loop that takes item 0 until none is left.
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

// As narrow as its widest item: anything wider wraps.
QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

// Everything on one line.
QSize FlowLayout::sizeHint() const {
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        // Hidden widgets count as empty and take neither width nor spacing.
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        width += (width > 0 ? spacing() : 0) + hint.width();
        height = std::max(height, hint.height());
    }
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    place(rect, true);
}

// With a width of 200, spacing 8, no margins and three items of 90 by 30, two fit (188) and the
// third would need 286, so it wraps: the height is 30 + 8 + 30 = 68.
int FlowLayout::place(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int y = area.y();
    QList<std::pair<QLayoutItem*, QSize>> line; // the items of the line being filled
    int lineWidth = 0;
    int lineHeight = 0;
    // Items of a line are centred on it, as in a row of a box layout.
    const auto finishLine = [&] {
        int x = area.x();
        for (const auto& [item, size] : line) {
            if (apply)
                item->setGeometry(QRect(QPoint(x, y + (lineHeight - size.height()) / 2), size));
            x += size.width() + spacing();
        }
    };
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        // An item wider than the area is cut to its width rather than running past the edge.
        const QSize hint = item->sizeHint().boundedTo(QSize(area.width(), QWIDGETSIZE_MAX));
        // The check for an empty line lets the first item stay where it is, so no blank line is
        // ever started.
        if (!line.isEmpty() && lineWidth + spacing() + hint.width() > area.width()) {
            finishLine();
            y += lineHeight + spacing();
            line.clear();
            lineWidth = 0;
            lineHeight = 0;
        }
        lineWidth += (line.isEmpty() ? 0 : spacing()) + hint.width();
        lineHeight = std::max(lineHeight, hint.height());
        line.append({item, hint});
    }
    // The loop only finishes a line when the next item overflows it, so the last one is still
    // waiting here.
    finishLine();
    return y + lineHeight - rect.y() + contentsMargins().bottom();
}
