/*
 * Turns wheel and drag gestures over watched views into a refresh request, and shows a spinner
 * above the content while one runs. The event filter gathers the pull in m_pulled (wheel) and
 * m_pressY (drag) and calls trigger once a threshold is reached. Further triggers are then dropped
 * until the owner calls setRefreshing(false), which also hides the spinner.
 */
#include "widgets/pull_refresh.h"

#include "theme/app_theme.h"

#include "widgets/spinner.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
constexpr int wheelToRefresh = 240; // two notches of a wheel past the top
constexpr int dragToRefresh = 80;   // pixels dragged down past the top
} // namespace

PullToRefresh::PullToRefresh(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_indicator(new QWidget(this)) {
    m_layout->setContentsMargins(QMargins());
    m_layout->setSpacing(space::none);
    auto* indicatorLayout = new QVBoxLayout(m_indicator);
    indicatorLayout->setContentsMargins(space::none, space::smPlus, space::none, space::smPlus);
    indicatorLayout->addWidget(new Spinner(m_indicator, 28), 0, Qt::AlignHCenter);
    m_indicator->hide();
    m_layout->addWidget(m_indicator);
}

namespace {
// A scroll area gets its wheel and mouse events on the viewport, so the filter has to sit there;
// atTop counts on this to find the scroll area again.
QWidget* watchedPart(QWidget* view) {
    auto* scrolling = qobject_cast<QAbstractScrollArea*>(view);
    return scrolling ? scrolling->viewport() : view;
}
} // namespace

// The previous content leaves the layout but is neither hidden nor deleted here; null leaves just
// the indicator.
void PullToRefresh::setContent(QWidget* content) {
    if (m_content == content)
        return;
    if (m_content) {
        watchedPart(m_content)->removeEventFilter(this);
        m_layout->removeWidget(m_content);
    }
    m_content = content;
    if (content) {
        m_layout->addWidget(content, 1);
        watch(content);
    }
}

void PullToRefresh::watch(QWidget* view) {
    watchedPart(view)->installEventFilter(this);
}

void PullToRefresh::setPullable(bool pullable) {
    m_pullable = pullable;
    m_pulled = 0;
    m_pressY = -1;
}

void PullToRefresh::setRefreshing(bool refreshing) {
    m_refreshing = refreshing;
    m_indicator->setVisible(refreshing);
}

void PullToRefresh::trigger() {
    if (m_refreshing || !m_pullable)
        return;
    // Set before the signal, so that a handler which finishes at once with setRefreshing(false) is
    // not overruled afterwards.
    setRefreshing(true);
    Q_EMIT refreshRequested();
}

bool PullToRefresh::atTop(const QObject* watched) {
    // A scrolling view's viewport is watched; its scroll area is the viewport's parent.
    const auto* scrolling = qobject_cast<const QAbstractScrollArea*>(watched->parent());
    if (!scrolling || scrolling->viewport() != watched)
        return true;
    const QScrollBar* bar = scrolling->verticalScrollBar();
    return bar->value() == bar->minimum();
}

bool PullToRefresh::eventFilter(QObject* watched, QEvent* event) {
    if (!m_pullable || !watched->isWidgetType())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Wheel: {
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta > 0 && atTop(watched)) {
            // A usual notch is 120, so two in a row reach 240; a turn the other way, or a view not
            // at its top, starts the count over.
            m_pulled += delta;
            if (m_pulled >= wheelToRefresh) {
                m_pulled = 0;
                trigger();
            }
        } else {
            m_pulled = 0;
        }
        break;
    }
    case QEvent::MouseButtonPress:
        // Where the drag began, or -1 for none: pressed at y 30, it asks for a refresh at y 110.
        m_pressY = atTop(watched) ? static_cast<QMouseEvent*>(event)->position().toPoint().y() : -1;
        break;
    case QEvent::MouseMove:
        if (m_pressY >= 0 && static_cast<QMouseEvent*>(event)->position().y() - m_pressY >= dragToRefresh) {
            // Forgotten before asking, so one long drag asks once.
            m_pressY = -1;
            trigger();
        }
        break;
    case QEvent::MouseButtonRelease:
        m_pressY = -1;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
