#pragma once

#include <QAccessible>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

// A bar chart of one series, painted rather than built from Qt Charts: the sales report is the
// only chart, and linking the charts module (with its graphics scene) into every start costs more
// than the few lines below. One keyboard stop: Left and Right (Home, End) move between bars; the
// bar in focus or under the pointer shows its label and value. Each bar is an accessible child
// of the chart, so a screen reader hears "15 Dec 2026, ₹ 1250.00" as focus moves.
class BarChart : public QWidget {
    Q_OBJECT
public:
    struct Bar {
        QString label;     // under the bar, short
        QString longLabel; // tooltip and screen reader
        double value = 0;
        QString valueText; // as the page shows amounts
    };

    explicit BarChart(QWidget* parent = nullptr);
    ~BarChart() override;

    void setBars(QList<Bar> bars);
    const QList<Bar>& bars() const { return m_bars; }
    int currentBar() const { return m_current; }
    void setCurrentBar(int index);
    // The bar's area, in widget coordinates; empty for an index out of range.
    QRect barRect(int index) const;
    // What the bar is read as: its long label and its value.
    QString barText(int index) const;

    // Each bar's accessible child, made on demand and forgotten when the bars change, so a reader
    // never holds one past the end of the list.
    QAccessible::Id accessibleBarId(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void currentBarChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int barAt(const QPoint& point) const;
    QRect plotRect() const;
    void forgetAccessibleBars();
    void announceCurrent();

    QList<Bar> m_bars;
    int m_current = -1;
    int m_hovered = -1;
    mutable QHash<int, QAccessible::Id> m_barIds;
};
