#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QGridLayout;

// Widgets in rows of equal columns, as many columns as the page's rule gives for the grid's width:
// a count the page sets (per width class, say) or as many cells of a least width as fit. A cell is
// as high as its widget asks, or, with an aspect, that many times narrower than wide unless its
// widget needs more room (a long text). The widgets become the grid's children.
class ReflowGrid : public QWidget {
    Q_OBJECT
public:
    explicit ReflowGrid(QWidget* parent = nullptr);

    // A fixed number of columns, whatever the width.
    void setColumns(int columns);
    // As many columns as cells at least `width` wide fit (one at the least).
    void setMinimumCellWidth(int width);
    int columns() const { return m_columns; }

    void setSpacing(int horizontal, int vertical);
    void setSpacing(int spacing) { setSpacing(spacing, spacing); }
    // Width over height of every cell; zero leaves the height to each widget.
    void setAspect(double ratio);
    double aspect() const { return m_aspect; }
    // Where a widget sits in its cell when it does not fill it; none fills the cell.
    void setCellAlignment(Qt::Alignment alignment);

    void addWidget(QWidget* widget);
    // Hides and lets go of every widget, deleted once the events about them are through.
    void clear();
    QList<QWidget*> widgets() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Cell;
    int columnsFor(int width) const;
    void place(int columns);

    QGridLayout* m_grid;
    QList<QPointer<QWidget>> m_widgets;
    int m_fixedColumns = 1;
    int m_minimumCellWidth = 0; // above zero: the columns follow the width
    int m_columns = 0;          // as placed
    int m_stretched = 0;        // columns given a stretch so far
    double m_aspect = 0;
    Qt::Alignment m_alignment;
};
