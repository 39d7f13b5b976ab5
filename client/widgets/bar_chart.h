#pragma once

#include <QAccessible>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

// A bar chart of one series, painted rather than built from Qt Charts: the sales report is the
// only chart, and linking the charts module (with its graphics scene) into every start costs more
// than the few lines below. A few gridlines at round values carry the scale, labelled by a
// `BarChartAxis` beside the chart, which stays in view while a narrow chart scrolls sideways. One
// keyboard stop: Left and Right (Home, End) move between bars; the bar in focus or under the
// pointer shows its value above it and its text in a tooltip. Each bar is an accessible child of
// the chart, named by its text, so a screen reader hears "Sales on 15 Dec 2026: ₹ 1250.00" as
// focus moves.
class BarChart : public QWidget {
    Q_OBJECT
public:
    struct Bar {
        QString label; // under the bar, short
        QString text;  // what the bar is read as: tooltip and screen reader, its date and value
        double value = 0;
        QString valueText; // as the page shows amounts, above the bar in focus
    };
    // The gridlines: from zero up to `top` in steps of `step`, a round number (1, 2 or 5 times a
    // power of ten) chosen so that the highest bar needs about four of them.
    struct Scale {
        double step = 1;
        double top = 0; // zero while no bar is above zero: only the base line is drawn
    };
    static Scale scaleFor(double highest);

    explicit BarChart(QWidget* parent = nullptr);
    ~BarChart() override;

    void setBars(QList<Bar> bars);
    const QList<Bar>& bars() const { return m_bars; }
    int currentBar() const { return m_current; }
    void setCurrentBar(int index);
    // The bar's area, in widget coordinates; empty for an index out of range.
    QRect barRect(int index) const;
    // What the bar is read as: its date and value.
    QString barText(int index) const;

    Scale scale() const { return m_scale; }
    // How the axis writes a gridline's value ("₹ 1,000").
    void setValueFormat(std::function<QString(double)> format);
    QString valueLabel(double value) const;
    // The gridlines' values from the base line up, each with its height in the chart's coordinates.
    struct Gridline {
        double value;
        int y;
    };
    QList<Gridline> gridlines() const;

    // Each bar's accessible child, made on demand and forgotten when the bars change, so a reader
    // never holds one past the end of the list.
    QAccessible::Id accessibleBarId(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void currentBarChanged(int index);
    // The gridlines moved: new bars, or a new height.
    void gridlinesChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int barAt(const QPoint& point) const;
    QRect plotRect() const;
    void forgetAccessibleBars();
    void announceCurrent();

    QList<Bar> m_bars;
    Scale m_scale;
    std::function<QString(double)> m_valueFormat;
    int m_current = -1;
    int m_hovered = -1;
    mutable QHash<int, QAccessible::Id> m_barIds;
};

// The value labels of a chart's gridlines, beside it and level with them. It follows the chart
// wherever the two stand in the window, so the chart may scroll inside a scroll area while the
// labels stay. Read by assistive technology as the scale's range ("Scale: ₹ 0 to ₹ 3,000").
class BarChartAxis : public QWidget {
    Q_OBJECT
public:
    explicit BarChartAxis(BarChart& chart, QWidget* parent = nullptr);

    QStringList labels() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    BarChart& m_chart;
};
