#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QToolButton;

// The compact layout's title bar: brand colour, white title, an optional back arrow.
class TitleBar : public QWidget {
    Q_OBJECT
public:
    // Filled by name: `{.centred = true}`.
    struct Options {
        bool backArrow = true;
        bool centred = false;
    };
    TitleBar(const QString& title, Options options, QWidget* parent = nullptr);

    // Adds an entry to the bar's overflow menu ("More options", the vertical dots at the right
    // end), which shows with its first entry. Any page action that has no room in the bar goes here.
    void addOverflowAction(QAction* action);
    QToolButton* overflowButton() const { return m_overflow; }
    QMenu* overflowMenu() const { return m_menu; }

Q_SIGNALS:
    void backRequested();

private:
    QToolButton* m_overflow;
    QMenu* m_menu;
    bool m_balanced = false; // a spacer mirrors the back arrow so a centred title stays centred
};
