#pragma once

#include "core/width_class.h"
#include "shell/page.h"
#include "widgets/search_field.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <optional>

class AppContext;
enum class DestinationId;
class PullToRefresh;
class QAbstractScrollArea;
class QAction;
class QKeySequence;
class QLabel;
class QHBoxLayout;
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
// title, with the margins of the width class. Screens whose content scrolls by itself (a table)
// hand their own widget to `setContent` instead and place `wideHeader` at its top. In which states
// pulling down (or F5) reloads is the frame's, set by `setRefreshIn`; a state may show a view of
// the screen's own (`setStateView`), and the states may take only the lower part of the body
// (`statesInBody`), below filters that stay while their results load.
class Scaffold : public QWidget, public Page {
    Q_OBJECT
public:
    enum class TitleLook {
        Brand,    // flat brand-coloured bar
        Rounded,  // brand-coloured with rounded lower corners and a bold title
        Recovery, // the indigo of the password recovery screens
    };
    // Filled by name: `{.text = tr("All Users"), .centred = true}`.
    struct Title {
        QString text;
        bool backArrow = true;
        bool centred = false;
        TitleLook look = TitleLook::Brand;
    };
    enum class ContentState { Loading = 0x1, Empty = 0x2, Failed = 0x4, Content = 0x8 };
    Q_DECLARE_FLAGS(ContentStates, ContentState)
    static constexpr ContentStates everyState{0xf};

    // Filled by name (`{.wideTitle = ..., .maxWidth = 480}`) or from a preset below.
    struct BodyOptions {
        QString wideTitle{}; // heads the body in the wide layout only (see `wideHeader`)
        QMargins wideMargins{32, 28, 32, 24};
        QMargins compactMargins{16, 16, 16, 24};
        // Above zero: the column is at most this wide and keeps the middle of the page, the
        // margins around it (forms that would read badly stretched across a wide window).
        int maxWidth = 0;

        // A form kept to one narrow column in the middle, with the same margins at every width.
        static BodyOptions centredForm(int maxWidth, QMargins margins);
        // Content running the whole width, with the same margins at every width.
        static BodyOptions evenMargins(QMargins margins);
    };

    Scaffold(AppContext& context, DestinationId menuIndex, Title title, QWidget* page);

    // The scrolling column, built on first use and shown as the content.
    QVBoxLayout* body(const BodyOptions& options);
    QVBoxLayout* body() const { return m_bodyLayout; }
    QWidget* bodyWidget() const;
    // Pulling down or F5 asks for a refresh while the frame is in one of `states`; the screen
    // connects `refresher()->refreshRequested` and ends the refresh by leaving the loading state
    // (or by `refresher()->setRefreshing(false)` when it reloads in place).
    void setRefreshIn(ContentStates states);
    // Present once `setRefreshIn` was called.
    PullToRefresh* refresher() const override { return m_refresh; }

    // A content widget of the screen's own, in place of the scrolling body. `scrolling` names the
    // view inside it that pulling down starts from, when the content is not that view itself.
    void setContent(QWidget* content, QAbstractScrollArea* scrolling = nullptr);
    // The screen's own view for the loading, empty or failed state, in place of the frame's spinner
    // or centred message. The empty and failed views then carry their own texts.
    void setStateView(ContentState state, QWidget* view);
    // For a screen built on `body()` whose upper part stands while the rest loads (filters above
    // their results): the returned widget, placed in the body below that part, shows the states from
    // now on, with `content` as the content state, and the body itself stays in view.
    QWidget* statesInBody(QWidget* content);

    // The wide layout's page header: the title, the page actions' buttons, then any widgets added
    // with `addHeaderWidget` (a search field, the page's primary button). Hidden in the compact
    // layout. `body()` places it at the top of the column; a screen with its own content places it.
    QWidget* wideHeader(const QString& title);
    void addHeaderWidget(QWidget* widget);
    // The page's search field, which Ctrl+F goes to while it is in view.
    void setSearchField(SearchField* field) { m_search = field; }
    SearchField* searchField() const override { return m_search; }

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
    // menu, and a button in the wide header. Its key works whatever has the focus in the window,
    // through the window's shortcut and Navigator::triggerTop.
    QAction* addPageAction(const QString& text, const QString& icon, const QKeySequence& key);
    QList<QAction*> pageActions() const override { return m_pageActions; }
    // A button that runs `action`, named by its text, for a page action shown somewhere else too.
    static QToolButton* pageActionButton(QAction* action, QWidget* parent = nullptr);

signals:
    void widthClassChanged(WidthClass widthClass);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showState(ContentState state, const QString& text = {});
    QWidget* stateView(ContentState state) const;
    void watchForPull(QWidget* view);

    AppContext& m_context;
    DestinationId m_menuIndex;
    bool m_wide = false;
    bool m_keepCompact = false;
    std::optional<WidthClass> m_widthClass;
    ContentState m_state = ContentState::Content;
    SideMenu* m_menu = nullptr;
    TitleBar* m_titleBar;
    QVBoxLayout* m_column;
    QStackedWidget* m_states;
    QWidget* m_loading;
    QWidget* m_message;
    QPointer<QWidget> m_ownLoading;
    QPointer<QWidget> m_ownEmpty;
    QPointer<QWidget> m_ownFailed;
    QPointer<QWidget> m_stateContent; // the content state's view in m_stateStack
    QPointer<QAbstractScrollArea> m_scrolling;
    QLabel* m_messageText;
    QVBoxLayout* m_messageLayout;
    QStackedWidget* m_stateStack; // where the states show: the frame's, or the one in the body
    QPointer<QWidget> m_emptyAction;
    QPointer<QWidget> m_content;
    PullToRefresh* m_refresh = nullptr;
    ContentStates m_refreshIn;
    QVBoxLayout* m_bodyLayout = nullptr;
    QLayout* m_bodyFrame = nullptr; // carries the margins: the body layout, or the row around a narrow column
    QWidget* m_wideHeader = nullptr;
    QHBoxLayout* m_headerRow = nullptr;
    int m_headerActions = 0; // page action buttons in the header row, after the title
    QList<QAction*> m_pageActions;
    QPointer<SearchField> m_search;
    BodyOptions m_bodyOptions;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Scaffold::ContentStates)
