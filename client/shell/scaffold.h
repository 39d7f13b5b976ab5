#pragma once

#include "core/width_class.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <optional>

class AppContext;
class PullToRefresh;
class QAction;
class QKeySequence;
class QLabel;
class QToolButton;
class QStackedWidget;
class QVBoxLayout;
class SideMenu;
class TitleBar;

// The frame of a screen: the side menu at the left in the wide layout, a title bar on top in the
// compact one, and the screen's content below, in one of four named states (loading, empty,
// failed, content). It fills the whole of the page it is given. The menu is built the first time
// the wide layout shows.
//
// Most screens put their content into `body()`: a scrolling column headed by the wide layout's page
// title, with the margins of the width class, optionally inside a pull-down refresh. Screens whose
// content scrolls by itself (a table) hand their own widget to `setContent` instead.
class Scaffold : public QWidget {
    Q_OBJECT
public:
    enum class TitleLook {
        Brand,    // flat brand-coloured bar
        Rounded,  // brand-coloured with rounded lower corners and a bold title
        Recovery, // the indigo of the password recovery screens
    };
    struct Title {
        QString text;
        bool backArrow = true;
        bool centred = false;
        TitleLook look = TitleLook::Brand;
    };
    enum class ContentState { Loading, Empty, Failed, Content };
    struct BodyOptions {
        QString wideTitle;        // heads the body in the wide layout only
        bool refreshable = false; // pull-down and F5 ask for a refresh (see `refresher`)
        QMargins wideMargins{32, 28, 32, 24};
        QMargins compactMargins{16, 16, 16, 24};
        // Above zero: the column is at most this wide and keeps the middle of the page, the
        // margins around it (forms that would read badly stretched across a wide window).
        int maxWidth = 0;
    };

    Scaffold(AppContext& context, int menuIndex, Title title, QWidget* page);

    // The scrolling column, built on first use and shown as the content.
    QVBoxLayout* body(const BodyOptions& options);
    QVBoxLayout* body() const { return m_bodyLayout; }
    QWidget* bodyWidget() const;
    // Present once `body` was asked for with `refreshable`.
    PullToRefresh* refresher() const { return m_refresh; }

    // A content widget of the screen's own, in place of the scrolling body.
    void setContent(QWidget* content);

    void showLoading();
    void showEmpty(const QString& text);
    void showFailed(const QString& text);
    void showContent();
    ContentState contentState() const { return m_state; }
    // Placed under the empty state's text, for screens whose empty view offers an action.
    void setEmptyAction(QWidget* action);

    // The frame follows its own width: the wide layout (side menu, wide header) in the desktop class,
    // the compact one (title bar) below it, announced by `widthClassChanged` so that a page lays out
    // its own content without forwarding anything back.
    void setWide(bool wide);
    bool wide() const { return m_wide; }
    // For a page that reads the same at every width (a form, the agreement, the recovery steps): always
    // the title bar, never the side menu. The width class is still announced.
    void keepCompact();
    // The page's background colour, where the theme's page colour is not the one wanted.
    void setBackground(const QColor& colour);
    SideMenu* sideMenu() const { return m_menu; }
    TitleBar* titleBar() const { return m_titleBar; }

    // An action of the page, such as "Export CSV": an entry of the compact title bar's overflow
    // menu, and a button beside the wide layout's title (beside the body's own title on its own; a
    // screen with a header of its own places `pageActionButton`). Its key works whatever has the focus
    // in the window, through the window's shortcut and Navigator::triggerTop.
    QAction* addPageAction(const QString& text, const QString& icon, const QKeySequence& key);
    const QList<QAction*>& pageActions() const { return m_pageActions; }
    // A wide-header button that runs `action`, named by its text.
    static QToolButton* pageActionButton(QAction* action, QWidget* parent = nullptr);

signals:
    void widthClassChanged(WidthClass widthClass);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showState(ContentState state, const QString& text = {});

    AppContext& m_context;
    int m_menuIndex;
    bool m_wide = false;
    bool m_keepCompact = false;
    std::optional<WidthClass> m_widthClass;
    ContentState m_state = ContentState::Content;
    SideMenu* m_menu = nullptr;
    TitleBar* m_titleBar;
    QStackedWidget* m_states;
    QWidget* m_loading;
    QWidget* m_message;
    QLabel* m_messageText;
    QVBoxLayout* m_messageLayout;
    QPointer<QWidget> m_emptyAction;
    QPointer<QWidget> m_content;
    PullToRefresh* m_refresh = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    QLayout* m_bodyFrame = nullptr; // carries the margins: the body layout, or the row around a narrow column
    QLabel* m_wideTitle = nullptr;
    QWidget* m_wideHeader = nullptr; // the wide title and the page actions' buttons
    QList<QAction*> m_pageActions;
    BodyOptions m_bodyOptions;
};
