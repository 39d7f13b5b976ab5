#pragma once

#include <QPointer>
#include <QWidget>

class AppContext;
class SideMenu;
class TitleBar;
class QVBoxLayout;

// The frame of a screen: the side menu at the left in the wide layout, a title bar on top in the
// compact one, and the screen's content. It fills the whole of the page it is given. The menu is
// built the first time the wide layout shows.
class Scaffold : public QWidget {
    Q_OBJECT
public:
    struct Title {
        QString text;
        bool backArrow = true;
        bool centred = false;
    };

    Scaffold(AppContext& context, int menuIndex, Title title, QWidget* page);

    void setContent(QWidget* content);
    void setWide(bool wide);
    // The page's background colour, where the theme's page colour is not the one wanted.
    void setBackground(const QColor& colour);
    SideMenu* sideMenu() const { return m_menu; }

private:
    AppContext& m_context;
    int m_menuIndex;
    SideMenu* m_menu = nullptr;
    TitleBar* m_titleBar;
    QVBoxLayout* m_column;
    QPointer<QWidget> m_content;
};
