#include "widgets/reflow_grid.h"

#include "theme/app_theme.h"

#include <QGridLayout>
#include <QWidgetItem>

#include <algorithm>

namespace {

// Lends QLayout's own adoption of a widget (reparented, and shown unless hidden on purpose) to a
// grid whose items are added as items rather than widgets.
class GridLayout : public QGridLayout {
public:
    using QGridLayout::QGridLayout;
    void adopt(QWidget* widget) { addChildWidget(widget); }
};

} // namespace

// A widget's place in the grid, which answers for the cell's height when the grid keeps an aspect.
class ReflowGrid::Cell : public QWidgetItem {
public:
    Cell(QWidget* widget, const ReflowGrid& grid)
        : QWidgetItem(widget)
        , m_grid(grid) {}

    bool hasHeightForWidth() const override {
        return m_grid.m_aspect > 0 || QWidgetItem::hasHeightForWidth();
    }
    int heightForWidth(int width) const override {
        if (m_grid.m_aspect <= 0)
            return QWidgetItem::heightForWidth(width);
        // The widget's own least height at this width: what a long text needs.
        const int needed = QWidgetItem::hasHeightForWidth() ? QWidgetItem::heightForWidth(width)
                                                            : QWidgetItem::minimumSize().height();
        return std::max(qRound(width / m_grid.m_aspect), needed);
    }

private:
    const ReflowGrid& m_grid;
};

ReflowGrid::ReflowGrid(QWidget* parent)
    : QWidget(parent)
    , m_grid(new GridLayout(this)) {
    m_grid->setContentsMargins(QMargins());
}

void ReflowGrid::setColumns(int columns) {
    m_minimumCellWidth = 0;
    m_fixedColumns = std::max(1, columns);
    place(m_fixedColumns);
}

void ReflowGrid::setMinimumCellWidth(int width) {
    m_minimumCellWidth = std::max(1, width);
    place(columnsFor(this->width()));
}

int ReflowGrid::columnsFor(int width) const {
    if (m_minimumCellWidth <= 0)
        return m_fixedColumns;
    const int gap = m_grid->horizontalSpacing();
    return std::max(1, (width + gap) / (m_minimumCellWidth + gap));
}

void ReflowGrid::setSpacing(int horizontal, int vertical) {
    m_grid->setHorizontalSpacing(horizontal);
    m_grid->setVerticalSpacing(vertical);
    if (m_minimumCellWidth > 0)
        place(columnsFor(width()));
}

void ReflowGrid::setAspect(double ratio) {
    if (ratio == m_aspect)
        return;
    m_aspect = ratio;
    m_grid->invalidate();
    updateGeometry();
}

void ReflowGrid::setCellAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    m_columns = 0;
    place(columnsFor(width()));
}

void ReflowGrid::addWidget(QWidget* widget) {
    static_cast<GridLayout*>(m_grid)->adopt(widget);
    m_widgets.append(widget);
    const int index = int(m_widgets.size()) - 1;
    const int columns = std::max(1, m_columns);
    m_grid->addItem(new Cell(widget, *this), index / columns, index % columns, 1, 1, m_alignment);
}

void ReflowGrid::clear() {
    while (QLayoutItem* item = m_grid->takeAt(0))
        delete item;
    for (const QPointer<QWidget>& widget : std::as_const(m_widgets))
        if (widget) {
            // Hidden at once, deleted later: an accessibility event about it may still be queued.
            widget->hide();
            widget->deleteLater();
        }
    m_widgets.clear();
}

QList<QWidget*> ReflowGrid::widgets() const {
    QList<QWidget*> widgets;
    for (const QPointer<QWidget>& widget : m_widgets)
        if (widget)
            widgets.append(widget);
    return widgets;
}

void ReflowGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_minimumCellWidth > 0)
        place(columnsFor(width()));
}

void ReflowGrid::place(int columns) {
    m_widgets.removeAll(nullptr);
    if (columns != m_columns) {
        m_columns = columns;
        while (QLayoutItem* item = m_grid->takeAt(0))
            delete item;
        for (int i = 0; i < m_widgets.size(); ++i)
            m_grid->addItem(new Cell(m_widgets[i], *this), i / columns, i % columns, 1, 1, m_alignment);
    }
    // Columns beyond the count, left from a wider placing, take no room.
    for (int column = 0; column < std::max(columns, m_stretched); ++column)
        m_grid->setColumnStretch(column, column < columns ? 1 : 0);
    m_stretched = std::max(columns, m_stretched);
}
