#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;
class QVBoxLayout;
class Spinner;

// Pull-down refresh around a scrolling view: dragging or wheeling down past the top asks for a
// refresh, and so does F5 anywhere in the window (the navigator's, for the page on top); the owner
// ends it with setRefreshing(false).
class PullToRefresh : public QWidget {
    Q_OBJECT
public:
    explicit PullToRefresh(QWidget* parent = nullptr);

    // The scrolling view to watch (a QScrollArea, a table or a list); replaces the previous one.
    void setContent(QAbstractScrollArea* content);
    void setRefreshing(bool refreshing);
    bool refreshing() const { return m_refreshing; }
    // Starts a refresh as the gesture would.
    void trigger();

Q_SIGNALS:
    void refreshRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool atTop() const;

    QVBoxLayout* m_layout;
    QWidget* m_indicator;
    QPointer<QAbstractScrollArea> m_content;
    bool m_refreshing = false;
    int m_pulled = 0;
    int m_pressY = -1;
};
