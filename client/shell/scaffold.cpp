/*
 * Builds a screen's frame and switches it along two independent axes: the layout, compact or wide,
 * and the state shown, loading, empty, failed or content. A resize leads to setWide, which swaps
 * the title bar for the side menu and wide header and sets the body's margins. The show calls end
 * in showState, which picks one view of m_stateStack. That stack is m_states until statesInBody
 * moves the state views into the body, after which m_states just keeps the body in view. m_wide
 * and m_state are remembered, so a header, body or state view added later starts out right.
 */
#include "shell/scaffold.h"

#include "app_context.h"
#include "shell/navigator.h"
#include "shell/side_menu.h"
#include "shell/title_bar.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/figures.h"
#include "widgets/pull_refresh.h"
#include "widgets/shortcut_hint.h"
#include "widgets/spinner.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString lookName(Scaffold::TitleLook look) {
    switch (look) {
    case Scaffold::TitleLook::Rounded:
        return QStringLiteral("rounded");
    case Scaffold::TitleLook::Recovery:
        return QStringLiteral("recovery");
    case Scaffold::TitleLook::Brand:
        break;
    }
    return QStringLiteral("brand");
}

} // namespace

// The contract is registered for `page`, the widget on the navigator's stack, not for the frame
// inside it. `page` must not have a layout yet, since the constructor installs one that the frame
// fills.
Scaffold::Scaffold(AppContext& context, DestinationId menuIndex, Title title, QWidget* page)
    : QWidget(page)
    , Page(page)
    , m_context(context)
    , m_menuIndex(menuIndex)
    , m_titleBar(new TitleBar(title.text, {.backArrow = title.backArrow, .centred = title.centred}, this))
    , m_column(new QVBoxLayout)
    , m_states(new QStackedWidget(this))
    , m_loading(Spinner::centred(m_states))
    , m_message(new QWidget(m_states))
    , m_messageText(new QLabel(m_message))
    , m_messageLayout(new QVBoxLayout(m_message))
    , m_stateStack(m_states) {
    m_titleBar->setProperty("look", lookName(title.look));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(QMargins());
    row->setSpacing(space::none);
    m_column->setContentsMargins(QMargins());
    m_column->setSpacing(space::none);
    m_column->addWidget(m_titleBar);
    m_column->addWidget(m_states, 1);
    row->addLayout(m_column, 1);

    // Empty and failed states share one centred message; only its text differs.
    m_messageText->setProperty("role", QStringLiteral("emptyState"));
    m_messageText->setTextFormat(Qt::PlainText);
    m_messageText->setAlignment(Qt::AlignCenter);
    m_messageText->setWordWrap(true);
    // The stretches take indexes 0 and 2 around the text at 1; setEmptyAction relies on these
    // positions.
    m_messageLayout->addStretch();
    m_messageLayout->addWidget(m_messageText);
    m_messageLayout->addStretch();
    m_states->addWidget(m_loading);
    m_states->addWidget(m_message);

    connect(m_titleBar, &TitleBar::backRequested, &context.navigator(), &Navigator::goBack);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(QMargins());
    pageLayout->addWidget(this);
}

Scaffold::BodyOptions Scaffold::BodyOptions::centredForm(int maxWidth, QMargins margins) {
    return {.wideMargins = margins, .compactMargins = margins, .maxWidth = maxWidth};
}

Scaffold::BodyOptions Scaffold::BodyOptions::evenMargins(QMargins margins) {
    return {.wideMargins = margins, .compactMargins = margins};
}

QVBoxLayout* Scaffold::body(const BodyOptions& options) {
    // The first call decides the options; later calls get the same column and their options are
    // ignored.
    if (m_bodyLayout)
        return m_bodyLayout;
    m_bodyOptions = options;
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Scrolled by the keyboard through the focus moving inside it; a stop of its own would be a
    // nameless stop between the page's controls.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget(scroll);
    QWidget* column = content;
    // The column takes the row's width up to its maximum, and the stretches share the rest. With
    // maxWidth 480 in a row 936 wide, 456 is left over to split between the two sides.
    if (options.maxWidth > 0) {
        auto* row = new QHBoxLayout(content);
        column = new QWidget(content);
        column->setMaximumWidth(options.maxWidth);
        row->addStretch(0);
        row->addWidget(column, 1);
        row->addStretch(0);
        m_bodyFrame = row;
    }
    m_bodyLayout = new QVBoxLayout(column);
    // The margins sit on one layout only. With a row around the column they belong to the row, so
    // the inner layout's are cleared; otherwise both would add up and narrow the form.
    if (m_bodyFrame)
        m_bodyLayout->setContentsMargins(QMargins());
    else
        m_bodyFrame = m_bodyLayout;
    if (!options.wideTitle.isEmpty())
        m_bodyLayout->addWidget(wideHeader(options.wideTitle));
    scroll->setWidget(content);
    setContent(scroll);
    // Run again for its margins: an earlier setWide found no m_bodyFrame to put them on.
    setWide(m_wide);
    return m_bodyLayout;
}

QWidget* Scaffold::bodyWidget() const {
    return m_bodyLayout ? m_bodyLayout->parentWidget() : nullptr;
}

// Replaces and deletes the previous content; null only removes it. Passing the current content
// again returns early, so a different `scrolling` given with it is not taken up.
void Scaffold::setContent(QWidget* content, QAbstractScrollArea* scrolling) {
    if (m_content == content)
        return;
    if (m_content) {
        // Hidden and removed first, deleted later: an accessibility event about it may still be queued.
        m_content->hide();
        m_states->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = content;
    m_scrolling = scrolling;
    // Once the states live in the body, the content state's view is the one given to statesInBody,
    // and the widget set here is merely what surrounds it.
    if (m_stateStack == m_states)
        m_stateContent = content;
    if (content) {
        m_states->addWidget(content);
        // While the frame is loading, empty or failed, new content waits behind that view until
        // showContent. With the states in the body, it has to stay in view whatever the state.
        if (m_state == ContentState::Content || m_stateStack != m_states)
            m_states->setCurrentWidget(content);
        watchForPull(scrolling ? scrolling : content);
    }
}

void Scaffold::setStateView(ContentState state, QWidget* view) {
    // The last branch takes whatever is neither Loading nor Empty, so Content must not be passed;
    // its view comes from setContent or statesInBody. A slot is filled once, as nothing here
    // removes an earlier view.
    QPointer<QWidget>& slot = state == ContentState::Loading ? m_ownLoading
                              : state == ContentState::Empty ? m_ownEmpty
                                                             : m_ownFailed;
    Q_ASSERT(state != ContentState::Content && !slot);
    slot = view;
    m_stateStack->addWidget(view);
    watchForPull(view);
    if (m_state == state)
        m_stateStack->setCurrentWidget(view);
}

QWidget* Scaffold::stateView(ContentState state) const {
    switch (state) {
    case ContentState::Loading:
        return m_ownLoading ? m_ownLoading.data() : m_loading;
    case ContentState::Empty:
        return m_ownEmpty ? m_ownEmpty.data() : m_message;
    case ContentState::Failed:
        return m_ownFailed ? m_ownFailed.data() : m_message;
    case ContentState::Content:
        break;
    }
    return nullptr;
}

// Needs body() first and works once, as the assertion says. The caller still has to add the
// returned stack to the body layout.
QWidget* Scaffold::statesInBody(QWidget* content) {
    Q_ASSERT(m_bodyLayout && m_stateStack == m_states);
    auto* stack = new QStackedWidget(bodyWidget());
    for (QWidget* view : {m_loading, m_message, m_ownLoading.data(), m_ownEmpty.data(), m_ownFailed.data()})
        if (view) {
            // Removing a view neither deletes nor reparents it; adding it to the new stack does
            // the reparenting. Views set later go straight there through m_stateStack.
            m_states->removeWidget(view);
            stack->addWidget(view);
        }
    stack->addWidget(content);
    m_stateStack = stack;
    m_stateContent = content;
    // Taking out the current view made m_states choose another, so the body is put back in front
    // explicitly.
    m_states->setCurrentWidget(m_content);
    showState(m_state);
    return stack;
}

void Scaffold::setRefreshIn(ContentStates states) {
    m_refreshIn = states;
    if (!m_refresh) {
        m_refresh = new PullToRefresh(this);
        // replaceWidget hands back the layout item that held m_states, and the caller owns it.
        // Deleting it leaves the widget itself alive, to be placed inside the refresher.
        delete m_column->replaceWidget(m_states, m_refresh);
        m_refresh->setContent(m_states);
        // Views added before the refresher existed were passed over by watchForPull, so they are
        // caught up here; later ones are watched as they are set.
        for (QWidget* view :
             {m_loading, m_message, m_ownLoading.data(), m_ownEmpty.data(), m_ownFailed.data(),
              m_scrolling ? static_cast<QWidget*>(m_scrolling.data()) : m_content.data()})
            if (view)
                watchForPull(view);
    }
    // For states Empty and Failed the flags are 0x2 | 0x4 = 0x6. In Content, 0x8, no bit matches
    // and pulling is off; in Failed, 0x4, it is on.
    m_refresh->setPullable(m_refreshIn.testFlag(m_state));
}

void Scaffold::watchForPull(QWidget* view) {
    if (m_refresh)
        m_refresh->watch(view);
}

void Scaffold::showLoading() {
    showState(ContentState::Loading);
}
void Scaffold::showEmpty(const QString& text) {
    showState(ContentState::Empty, text);
}
void Scaffold::showFailed(const QString& text) {
    showState(ContentState::Failed, text);
}
void Scaffold::showContent() {
    showState(ContentState::Content);
}

void Scaffold::setEmptyAction(QWidget* action) {
    m_emptyAction = action;
    action->setParent(m_message);
    // Index 2 lies between the text and the lower stretch, so text and action stay centred as one
    // group.
    m_messageLayout->insertWidget(2, action, 0, Qt::AlignHCenter);
    action->setVisible(m_state == ContentState::Empty);
}

void Scaffold::showState(ContentState state, const QString& text) {
    m_state = state;
    if (m_refresh) {
        // Leaving Loading is what ends a refresh; entering it keeps the indicator as it is.
        if (state != ContentState::Loading)
            m_refresh->setRefreshing(false);
        m_refresh->setPullable(m_refreshIn.testFlag(state));
    }
    if (state == ContentState::Empty || state == ContentState::Failed) {
        m_messageText->setText(text);
        m_messageText->setAccessibleName(text);
        // The failed state uses the same message widget, so the action has to be hidden there.
        if (m_emptyAction)
            m_emptyAction->setVisible(state == ContentState::Empty);
    }
    // Content set later still appears: with no view yet, only m_state changes, and setContent
    // reads it.
    QWidget* view = state == ContentState::Content ? m_stateContent.data() : stateView(state);
    if (view)
        m_stateStack->setCurrentWidget(view);
}

void Scaffold::setBackground(const QColor& colour) {
    // A plain child widget does not paint its palette's Window colour unless it fills its
    // background.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    setPalette(palette);
}

void Scaffold::keepCompact() {
    // The flag stops later resizes from choosing the layout; setWide(false) undoes a wide layout
    // already showing.
    m_keepCompact = true;
    setWide(false);
}

void Scaffold::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const WidthClass widthClass = widthClassOf(width());
    // m_widthClass starts empty, so the first resize is announced whatever the class.
    if (m_widthClass == widthClass)
        return;
    m_widthClass = widthClass;
    // The frame switches before the signal goes out, so a slot connected to it already reads the
    // new wide().
    if (!m_keepCompact)
        setWide(widthClass == WidthClass::Desktop);
    emit widthClassChanged(widthClass);
}

void Scaffold::setWide(bool wide) {
    m_wide = wide;
    if (wide && !m_menu) {
        // Built once and then only shown or hidden. Index 0 puts it left of the column that the
        // constructor added to the row.
        m_menu = new SideMenu(m_context, m_menuIndex, {}, this);
        static_cast<QHBoxLayout*>(layout())->insertWidget(0, m_menu);
    }
    if (m_menu)
        m_menu->setVisible(wide);
    m_titleBar->setVisible(!wide);
    if (m_wideHeader)
        m_wideHeader->setVisible(wide);
    if (m_bodyFrame)
        m_bodyFrame->setContentsMargins(wide ? m_bodyOptions.wideMargins : m_bodyOptions.compactMargins);
}

QAction* Scaffold::addPageAction(const QString& text, const QString& icon, const QKeySequence& key) {
    auto* action = new QAction(icons::icon(icon, AppTheme::ink), text, this);
    // Shown in the menu as a hint; the key itself is the window's (see Navigator::triggerTop), so
    // it only acts here while the menu has the focus, never twice.
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setShortcutVisibleInContextMenu(true);
    m_pageActions << action;
    m_titleBar->addOverflowAction(action);
    // The title is at index 0, so the first button goes to 1 and the second to 1 + 1 = 2, ahead of
    // widgets from addHeaderWidget. Without a header yet, wideHeader adds the button later from
    // m_pageActions.
    if (m_wideHeader)
        m_headerRow->insertWidget(1 + m_headerActions++, pageActionButton(action, m_wideHeader), 0,
                                  Qt::AlignVCenter);
    return action;
}

// Only the first call's title counts. Actions may be added before or after this call, since those
// already listed get their buttons here.
QWidget* Scaffold::wideHeader(const QString& title) {
    if (m_wideHeader)
        return m_wideHeader;
    m_wideHeader = new QWidget(this);
    m_headerRow = new QHBoxLayout(m_wideHeader);
    m_headerRow->setContentsMargins(QMargins());
    m_headerRow->setSpacing(space::md);
    m_headerRow->addWidget(figures::pageTitle(title, m_wideHeader), 1);
    for (QAction* action : std::as_const(m_pageActions))
        m_headerRow->insertWidget(1 + m_headerActions++, pageActionButton(action, m_wideHeader), 0,
                                  Qt::AlignVCenter);
    m_wideHeader->setVisible(m_wide);
    return m_wideHeader;
}

// The header must exist, through wideHeader or a body with a wideTitle.
void Scaffold::addHeaderWidget(QWidget* widget) {
    Q_ASSERT(m_wideHeader);
    m_headerRow->addWidget(widget, 0, Qt::AlignVCenter);
}

QToolButton* Scaffold::pageActionButton(QAction* action, QWidget* parent) {
    // Not the action's own button (setDefaultAction): that would bind the action's key to the
    // button as well, and a focused button would then meet the window's key twice, which Qt treats as
    // ambiguous and runs neither.
    auto* button = new QToolButton(parent);
    // Text, icon and key hint are copied once and do not follow later changes to the action; only
    // the enabled state is kept in step, by the connection below.
    button->setText(action->text());
    button->setIcon(action->icon());
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(20, 20));
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("role", QStringLiteral("pageAction"));
    button->setAccessibleName(action->text());
    shortcuthint::show(button, action->text(), action->shortcut());
    button->setEnabled(action->isEnabled());
    connect(button, &QToolButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::enabledChanged, button, &QToolButton::setEnabled);
    return button;
}
