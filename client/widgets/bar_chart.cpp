/*
 * Paints a bar chart with dashed gridlines, draws its value axis in a separate widget, and offers
 * the bars to screen readers as children of the chart. setBars stores the data and derives a
 * rounded scale; gridlines() and barRect() work out pixel positions from that scale and the
 * widget's current size whenever asked, so painting, axis and accessibility agree. The hovered bar
 * and the current bar are separate indices, with -1 for none, and keys and clicks move the current
 * one through setCurrentBar. The axis keeps no values of its own: it reads the chart again on
 * gridlinesChanged, which must therefore be emitted after the state it reads has been set.
 */
#include "widgets/bar_chart.h"

#include "theme/app_theme.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr int barPitch = 26;  // room per bar, gap included
constexpr int topRoom = 28;   // the focused bar's value above it
constexpr int labelRoom = 40; // labels under the bars, every few bars
// A target and not an exact count: scaleFor rounds the step up, so there may be fewer lines above
// the base.
constexpr int gridlinesWanted = 4;

// One bar, a child of the chart on the accessibility bus. It holds no widget of its own: it reads
// the chart each time it is asked, and is invalid once its bar is gone.
class BarAccessible : public QAccessibleInterface {
public:
    BarAccessible(BarChart* chart, int index)
        : m_chart(chart)
        , m_index(index) {}

    bool isValid() const override { return m_chart && m_index < m_chart->bars().size(); }
    // No QObject stands behind a bar, so Qt cannot look this interface up by object;
    // accessibleBarId registers it by hand and the id is its handle.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_chart ? m_chart->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_chart); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (!isValid() || (t != QAccessible::Name && t != QAccessible::Description))
            return {};
        return t == QAccessible::Name ? m_chart->barText(m_index) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect bar = m_chart->barRect(m_index);
        // barRect is in the chart's own coordinates, while accessibility clients expect screen
        // coordinates.
        return QRect(m_chart->mapToGlobal(bar.topLeft()), bar.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.focusable = true;
        state.selectable = true;
        const bool current = m_chart->currentBar() == m_index;
        state.selected = current;
        state.focused = current && m_chart->hasFocus();
        // A hidden chart makes its bars both invisible and offscreen; a bar merely scrolled out of
        // view is offscreen but not invisible.
        if (!m_chart->isVisible() || !m_chart->visibleRegion().intersects(m_chart->barRect(m_index))) {
            state.invisible = !m_chart->isVisible();
            state.offscreen = true;
        }
        return state;
    }

private:
    // Becomes null when the chart is destroyed, which makes isValid false instead of leaving a
    // dangling pointer.
    QPointer<BarChart> m_chart;
    int m_index;
};

// The chart: its bars are its children, numbered as they stand; an index past the end gets nothing.
class ChartAccessible : public QAccessibleWidget {
public:
    explicit ChartAccessible(BarChart* chart)
        : QAccessibleWidget(chart, QAccessible::Chart) {}

    BarChart* chart() const { return static_cast<BarChart*>(widget()); }
    int childCount() const override { return int(chart()->bars().size()); }
    QAccessibleInterface* child(int index) const override {
        // Checked here because accessibleBarId would register an interface for an index that has
        // no bar.
        if (index < 0 || index >= childCount())
            return nullptr;
        return QAccessible::accessibleInterface(chart()->accessibleBarId(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Comparing pointers works because a registered id keeps yielding the same interface. The
        // search registers the bars it passes that had no interface yet.
        for (int i = 0; i < childCount(); ++i)
            if (QAccessible::accessibleInterface(chart()->accessibleBarId(i)) == child)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Hits the drawn bar alone, unlike barAt, which takes the bar's whole column.
        for (int i = 0; i < childCount(); ++i)
            if (chart()->barRect(i).contains(chart()->mapFromGlobal(QPoint(x, y))))
                return child(i);
        return nullptr;
    }
};

QAccessibleInterface* chartFactory(const QString& className, QObject* object) {
    // Qt matches by class name, so a renamed BarChart needs the same change here; otherwise the
    // chart would get a plain widget's interface without bars.
    if (className == QLatin1String("BarChart") && object && object->isWidgetType())
        return new ChartAccessible(static_cast<BarChart*>(object));
    return nullptr;
}

} // namespace

BarChart::BarChart(QWidget* parent)
    : QWidget(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(&chartFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events arrive only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
}

BarChart::~BarChart() {
    // Qt drops a widget's own interface along with the widget, but the bars' interfaces belong to
    // no object and have to be removed by id.
    forgetAccessibleBars();
}

BarChart::Scale BarChart::scaleFor(double highest) {
    // The negated comparison turns away NaN as well as zero and negative values.
    if (!(highest > 0) || !std::isfinite(highest))
        return {};
    // The round step nearest above an even share of the highest value, in whole rupees (2.5 only
    // from 25 up), never below 1.
    const double share = highest / gridlinesWanted;
    // The power of ten at or below the share. For a highest value of 900 the share is 225 and the
    // power 100; 100 and 200 are too small, 250 fits, and the top becomes 1000.
    const double power = std::pow(10.0, std::floor(std::log10(share)));
    // Stands when the share exceeds five times the power: a highest value of 2800 gives a share of
    // 700, a step of 1000 and a top of 3000.
    double step = 10 * power;
    // The multiples must stay in ascending order, as the first that fits is taken. With a highest
    // value of 10 the share is 2.5 and the power 1, so 2.5 is passed over and the step is 5.
    for (const double multiple : {1.0, 2.0, 2.5, 5.0})
        if ((multiple != 2.5 || power >= 10) && share <= multiple * power) {
            step = multiple * power;
            break;
        }
    step = std::max(step, 1.0);
    // The top is a whole number of steps, which gridlines() relies on to end exactly at the top of
    // the plot.
    return {step, std::ceil(highest / step) * step};
}

void BarChart::setBars(QList<Bar> bars) {
    // The ids are keyed by index, so they go before the indices come to mean other bars; new ones
    // are made when next asked for.
    forgetAccessibleBars();
    m_bars = std::move(bars);
    // Starting from zero keeps negative values out of the scale; if no value is positive, the
    // chart has just its base line.
    double highest = 0;
    for (const Bar& bar : std::as_const(m_bars))
        highest = std::max(highest, bar.value);
    m_scale = scaleFor(highest);
    m_hovered = -1;
    m_current = m_bars.isEmpty() ? -1 : int(m_bars.size()) - 1; // today, or this month
    // The size hints depend on the number of bars, so the layout has to ask again.
    updateGeometry();
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
    Q_EMIT gridlinesChanged();
}

void BarChart::setValueFormat(std::function<QString(double)> format) {
    m_valueFormat = std::move(format);
    // The lines do not move, but the axis takes its texts, width and accessible name from the
    // format.
    Q_EMIT gridlinesChanged();
}

QString BarChart::valueLabel(double value) const {
    // Without a format, QString::number keeps six significant digits, so 1000000 reads as 1e+06.
    return m_valueFormat ? m_valueFormat(value) : QString::number(value);
}

QList<BarChart::Gridline> BarChart::gridlines() const {
    const QRect plot = plotRect();
    // The base line is present even without bars, so the list is never empty, and values rise from
    // it. BarChartAxis::follow depends on both.
    QList<Gridline> lines{{0, plot.bottom()}};
    if (m_scale.top <= 0)
        return lines;
    // Rounded, since the division may land just beside the whole number.
    const int steps = int(std::lround(m_scale.top / m_scale.step));
    for (int i = 1; i <= steps; ++i) {
        const double value = m_scale.step * i;
        // In a widget 240 high the plot is 172 high with its bottom at 199; with a top of 1000,
        // the line for 250 stands at 199 - 43 = 156.
        lines << Gridline{value, plot.bottom() - int(std::lround(plot.height() * value / m_scale.top))};
    }
    return lines;
}

void BarChart::forgetAccessibleBars() {
    for (QAccessible::Id id : std::as_const(m_barIds))
        QAccessible::deleteAccessibleInterface(id);
    m_barIds.clear();
}

// Creates a bar's interface the first time it is asked for and returns the same id until
// forgetAccessibleBars. The index is not checked here, so callers pass one of an existing bar.
QAccessible::Id BarChart::accessibleBarId(int index) const {
    auto found = m_barIds.constFind(index);
    if (found != m_barIds.constEnd())
        return *found;
    auto* bar = new BarAccessible(const_cast<BarChart*>(this), index);
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(bar);
    m_barIds.insert(index, id);
    return id;
}

void BarChart::setCurrentBar(int index) {
    // With no bars the upper bound below would be -1, and std::clamp requires it not to be under
    // the lower one.
    if (m_bars.isEmpty())
        return;
    // Callers may pass an index one past either end, as the arrow keys do.
    index = std::clamp(index, 0, int(m_bars.size()) - 1);
    // Pressing on at the first or last bar neither announces nor signals again.
    if (index == m_current)
        return;
    m_current = index;
    update();
    announceCurrent();
    Q_EMIT currentBarChanged(index);
}

void BarChart::announceCurrent() {
    if (m_current < 0)
        return;
    // Without focus the change stays quiet, so a bar set from code raises no tooltip over another
    // widget.
    if (hasFocus())
        QToolTip::showText(mapToGlobal(barRect(m_current).topRight()), barText(m_current), this);
    if (!QAccessible::isActive() || !hasFocus())
        return;
    QAccessibleEvent event(this, QAccessible::Focus);
    // Names the bar as the focused item; without it the event would speak of the chart as a whole.
    event.setChild(m_current);
    QAccessible::updateAccessibility(&event);
}

QString BarChart::barText(int index) const {
    if (index < 0 || index >= m_bars.size())
        return {};
    return m_bars[index].text;
}

QRect BarChart::plotRect() const {
    return rect().adjusted(8, topRoom, -8, -labelRoom);
}

QRect BarChart::barRect(int index) const {
    if (index < 0 || index >= m_bars.size())
        return {};
    const QRect plot = plotRect();
    const double pitch = double(plot.width()) / double(m_bars.size());
    // Measured against the top gridline, so a bar reads against the lines it reaches.
    const double top = m_scale.top;
    // A negative value is drawn as a zero.
    const double value = std::max(0.0, m_bars[index].value);
    const int height = top > 0 ? int(std::lround(plot.height() * value / top)) : 0;
    // At least 4 pixels, so bars stay visible when crowded. Seven bars in a plot 304 wide have a
    // pitch of about 43.4 and are 27 wide.
    const int width = std::max(4, int(pitch * 0.64));
    const int left = plot.left() + int(pitch * index + (pitch - width) / 2);
    // A zero still shows as a sliver on the axis, so every day has its place.
    const int shown = std::max(height, 2);
    // A QRect's bottom is its top plus height less one; the added 1 puts the bar's last row
    // exactly on the plot's bottom.
    return QRect(left, plot.bottom() - shown + 1, width, shown);
}

int BarChart::barAt(const QPoint& point) const {
    if (m_bars.isEmpty())
        return -1;
    const QRect plot = plotRect();
    // The space above a bar and its label below count as the bar, so a sliver can still be pointed
    // at.
    if (point.x() < plot.left() || point.x() > plot.right() || point.y() > plot.bottom() + labelRoom)
        return -1;
    const double pitch = double(plot.width()) / double(m_bars.size());
    return std::clamp(int((point.x() - plot.left()) / pitch), 0, int(m_bars.size()) - 1);
}

QSize BarChart::sizeHint() const {
    // The 16 is the two side margins of plotRect: 30 bars ask for 30 * 26 + 16 = 796 pixels.
    return {std::max(320, int(m_bars.size()) * barPitch + 16), 240};
}

QSize BarChart::minimumSizeHint() const {
    return {int(m_bars.size()) * 18 + 16, 200};
}

void BarChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect plot = plotRect();
    // The gridlines above the base line are dashed, so the bars stand out from them.
    for (const Gridline& line : gridlines()) {
        const bool base = line.value == 0;
        QPen pen(AppTheme::divider, 1, base ? Qt::SolidLine : Qt::DashLine);
        painter.setPen(pen);
        // One pixel lower, just under the bars' last row, so they stand on the line instead of
        // covering it.
        const int y = base ? line.y + 1 : line.y;
        painter.drawLine(QPoint(0, y), QPoint(width(), y));
    }
    if (m_bars.isEmpty())
        return;
    const double pitch = double(plot.width()) / double(m_bars.size());
    // Labels only as often as they fit side by side.
    painter.setFont(AppTheme::font(TextSize::micro));
    const QFontMetrics metrics(painter.font());
    int widest = 0;
    for (const Bar& bar : std::as_const(m_bars))
        widest = std::max(widest, metrics.horizontalAdvance(bar.label));
    // With the widest label at 40 pixels and a pitch of 26, 48 / 26 rounds up to 2, so every
    // second bar is labelled.
    const int every = std::max(1, int(std::ceil((widest + 8) / pitch)));
    for (int i = 0; i < m_bars.size(); ++i) {
        const QRect bar = barRect(i);
        const bool current = i == m_current && hasFocus();
        const bool hovered = i == m_hovered;
        QPainterPath path;
        path.addRoundedRect(bar, 3, 3);
        painter.fillPath(path, current || hovered ? AppTheme::secondary : AppTheme::brand);
        if (current) {
            painter.setPen(QPen(AppTheme::ink, 2));
            painter.drawRoundedRect(bar.adjusted(-2, -2, 2, 2), 4, 4);
        }
        const bool lastLabel = i == m_bars.size() - 1;
        // Counted back from the last bar, so the newest one keeps its label whatever the interval;
        // the focused bar shows its label between them too.
        if ((m_bars.size() - 1 - i) % every == 0 || lastLabel || current) {
            painter.setPen(current ? AppTheme::ink : AppTheme::muted);
            // Kept inside the widget: the last day's label would otherwise hang past its edge.
            const int centre = int(plot.left() + pitch * i + pitch / 2);
            const int labelWidth = metrics.horizontalAdvance(m_bars[i].label) + 4;
            // The inner max keeps the clamp's bounds in order when the label is wider than the
            // widget.
            const int left = std::clamp(centre - labelWidth / 2, 0, std::max(0, width() - labelWidth));
            const QRect label(left, plot.bottom() + 6, labelWidth, 16);
            painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop, m_bars[i].label);
        }
    }
    // The pointer wins over the keyboard: while a bar is hovered, its value replaces the focused
    // bar's.
    const int shown = m_hovered >= 0 ? m_hovered : (hasFocus() ? m_current : -1);
    if (shown >= 0) {
        painter.setFont(AppTheme::font(TextSize::caption, QFont::Bold));
        painter.setPen(AppTheme::ink);
        const QRect bar = barRect(shown);
        const QString text = m_bars[shown].valueText;
        const int width = QFontMetrics(painter.font()).horizontalAdvance(text) + 8;
        const int left = std::clamp(bar.center().x() - width / 2, 0, std::max(0, this->width() - width));
        // A bar of full height starts at topRoom, 28, so its value still begins 6 pixels inside
        // the widget.
        painter.drawText(QRect(left, bar.top() - 22, width, 18), Qt::AlignCenter, text);
    }
}

void BarChart::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        setCurrentBar(m_current - 1);
        break;
    case Qt::Key_Right:
        setCurrentBar(m_current + 1);
        break;
    case Qt::Key_Home:
        setCurrentBar(0);
        break;
    case Qt::Key_End:
        setCurrentBar(int(m_bars.size()) - 1);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Accepted even at the first or last bar, so the key does not travel on and scroll a view
    // around the chart.
    event->accept();
}

void BarChart::mouseMoveEvent(QMouseEvent* event) {
    const int bar = barAt(event->position().toPoint());
    if (bar != m_hovered) {
        m_hovered = bar;
        update();
    }
    if (bar >= 0)
        QToolTip::showText(event->globalPosition().toPoint(), barText(bar), this);
    else
        QToolTip::hideText();
}

void BarChart::mousePressEvent(QMouseEvent* event) {
    const int bar = barAt(event->position().toPoint());
    // Focus is taken before the bar changes, because announceCurrent says nothing without it.
    setFocus(Qt::MouseFocusReason);
    if (bar >= 0)
        setCurrentBar(bar);
}

void BarChart::leaveEvent(QEvent*) {
    // Hands the value text back to the focused bar, if there is one.
    m_hovered = -1;
    update();
}

void BarChart::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
    // Passes the focus on to the current bar, so a screen reader hears a bar and not just the
    // chart.
    announceCurrent();
}

void BarChart::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void BarChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The values stay, but the lines' heights follow the widget's, so the axis must redraw.
    Q_EMIT gridlinesChanged();
}

BarChartAxis::BarChartAxis(BarChart& chart, QWidget* parent)
    : QWidget(parent)
    , m_chart(chart) {
    // Set before follow(), as the width in sizeHint is measured with this font. The chart is held
    // by reference and must outlive the axis's use of it.
    setFont(AppTheme::font(TextSize::micro));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    connect(&chart, &BarChart::gridlinesChanged, this, &BarChartAxis::follow);
    // Bars set before this connection sent their signal unheard, so the first state is read here.
    follow();
}

QStringList BarChartAxis::labels() const {
    QStringList texts;
    for (const BarChart::Gridline& line : m_chart.gridlines())
        texts << m_chart.valueLabel(line.value);
    return texts;
}

void BarChartAxis::follow() {
    const QStringList texts = labels();
    //: The chart's value axis for screen readers: its lowest and highest values, such as ₹ 0 and ₹ 3,000
    setAccessibleName(tr("Scale: %1 to %2").arg(texts.first(), texts.last()));
    // Longer labels need a wider axis, and its width is fixed to the size hint.
    updateGeometry();
    update();
}

QSize BarChartAxis::sizeHint() const {
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString& text : labels())
        widest = std::max(widest, metrics.horizontalAdvance(text));
    // paintEvent keeps 6 of the 10 extra pixels free at the right, which leaves the widest text 4
    // to spare.
    return {widest + 10, m_chart.sizeHint().height()};
}

void BarChartAxis::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(AppTheme::muted);
    const int textHeight = QFontMetrics(font()).height();
    // Level with the chart's lines wherever the chart stands (it may be scrolled inside a view).
    const int offset = mapFromGlobal(m_chart.mapToGlobal(QPoint(0, 0))).y();
    for (const BarChart::Gridline& line : m_chart.gridlines()) {
        // The line's height is in the chart's coordinates; the offset carries it into the axis's,
        // and half the text height centres the label on the line.
        const QRect box(0, offset + line.y - textHeight / 2, width() - 6, textHeight);
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, m_chart.valueLabel(line.value));
    }
}
