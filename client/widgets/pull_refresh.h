#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;
class QVBoxLayout;
class Spinner;

// Pull-down refresh around some content: dragging or wheeling down past the top of a watched view
// asks for a refresh, and so does F5 anywhere in the window (the navigator's, for the page on top);
// the owner ends it with setRefreshing(false). A watched scrolling view is at its top when scrolled
// all the way up; any other watched widget always is.
class PullToRefresh : public QWidget {
    Q_OBJECT
public:
    explicit PullToRefresh(QWidget* parent = nullptr);

    // The widget under the indicator, replacing the previous one; watched when it scrolls by itself.
    void setContent(QWidget* content);
    // Pulling on this widget too asks for a refresh (a view inside the content, a state's view).
    void watch(QWidget* view);
    // While not pullable, neither the gesture nor `trigger` asks for anything.
    void setPullable(bool pullable);
    bool pullable() const { return m_pullable; }
    void setRefreshing(bool refreshing);
    bool refreshing() const { return m_refreshing; }
    // Starts a refresh as the gesture would.
    void trigger();

Q_SIGNALS:
    void refreshRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool atTop(const QObject* watched);

    QVBoxLayout* m_layout;
    QWidget* m_indicator;
    QPointer<QWidget> m_content;
    bool m_refreshing = false;
    bool m_pullable = true;
    int m_pulled = 0;
    int m_pressY = -1;
};
