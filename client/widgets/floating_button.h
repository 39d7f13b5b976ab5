#pragma once

#include <QToolButton>

class QPushButton;

// The round button floating over the bottom-right corner of a page, as a phone shows its main
// action ("+" on a narrow list page whose wide form has an "Add ..." button in its header). It keeps
// its corner as its parent resizes and stays above the page's content; the page only decides when
// it shows. Its tooltip and accessible name say what it does.
class FloatingButton : public QToolButton {
    Q_OBJECT
public:
    FloatingButton(const QString& icon, const QString& accessibleName, QWidget* parent, int iconSize = 28);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
};

// The floating button's partner on the wide page, for the page's header: the primary button that does
// the same thing, with the same icon, named `text`.
QPushButton* headerButton(const QString& icon, const QString& text, QWidget* parent = nullptr);
