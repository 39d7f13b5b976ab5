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

Scaffold::Scaffold(AppContext& context, int menuIndex, Title title, QWidget* page)
    : QWidget(page)
    , m_context(context)
    , m_menuIndex(menuIndex)
    , m_titleBar(new TitleBar(title.text, title.backArrow, title.centred, this))
    , m_states(new QStackedWidget(this))
    , m_loading(Spinner::centred(m_states))
    , m_message(new QWidget(m_states))
    , m_messageText(new QLabel(m_message))
    , m_messageLayout(new QVBoxLayout(m_message)) {
    m_titleBar->setProperty("look", lookName(title.look));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_titleBar);
    column->addWidget(m_states, 1);
    row->addLayout(column, 1);

    // Empty and failed states share one centred message; only its text differs.
    m_messageText->setProperty("role", QStringLiteral("emptyState"));
    m_messageText->setTextFormat(Qt::PlainText);
    m_messageText->setAlignment(Qt::AlignCenter);
    m_messageText->setWordWrap(true);
    m_messageLayout->addStretch();
    m_messageLayout->addWidget(m_messageText);
    m_messageLayout->addStretch();
    m_states->addWidget(m_loading);
    m_states->addWidget(m_message);

    connect(m_titleBar, &TitleBar::backRequested, &context.navigator(), &Navigator::goBack);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(this);
}

QVBoxLayout* Scaffold::body(const BodyOptions& options) {
    if (m_bodyLayout)
        return m_bodyLayout;
    m_bodyOptions = options;
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    QWidget* column = content;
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
    if (m_bodyFrame)
        m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    else
        m_bodyFrame = m_bodyLayout;
    if (!options.wideTitle.isEmpty()) {
        m_wideHeader = new QWidget(column);
        auto* header = new QHBoxLayout(m_wideHeader);
        header->setContentsMargins(0, 0, 0, 0);
        header->setSpacing(12);
        m_wideTitle = figures::pageTitle(options.wideTitle, m_wideHeader);
        header->addWidget(m_wideTitle, 1);
        for (QAction* action : std::as_const(m_pageActions))
            header->addWidget(pageActionButton(action, m_wideHeader), 0, Qt::AlignVCenter);
        m_wideHeader->setVisible(m_wide);
        m_bodyLayout->addWidget(m_wideHeader);
    }
    scroll->setWidget(content);
    if (options.refreshable) {
        m_refresh = new PullToRefresh;
        m_refresh->setContent(scroll);
        setContent(m_refresh);
    } else {
        setContent(scroll);
    }
    setWide(m_wide);
    return m_bodyLayout;
}

QWidget* Scaffold::bodyWidget() const {
    return m_bodyLayout ? m_bodyLayout->parentWidget() : nullptr;
}

void Scaffold::setContent(QWidget* content) {
    if (m_content == content)
        return;
    if (m_content) {
        // Hidden and removed first, deleted later: an accessibility event about it may still be queued.
        m_content->hide();
        m_states->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = content;
    if (content) {
        m_states->addWidget(content);
        if (m_state == ContentState::Content)
            m_states->setCurrentWidget(content);
    }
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
    m_messageLayout->insertWidget(2, action, 0, Qt::AlignHCenter);
    action->setVisible(m_state == ContentState::Empty);
}

void Scaffold::showState(ContentState state, const QString& text) {
    m_state = state;
    if (m_refresh && state != ContentState::Loading)
        m_refresh->setRefreshing(false);
    switch (state) {
    case ContentState::Loading:
        m_states->setCurrentWidget(m_loading);
        break;
    case ContentState::Empty:
    case ContentState::Failed:
        m_messageText->setText(text);
        m_messageText->setAccessibleName(text);
        if (m_emptyAction)
            m_emptyAction->setVisible(state == ContentState::Empty);
        m_states->setCurrentWidget(m_message);
        break;
    case ContentState::Content:
        if (m_content)
            m_states->setCurrentWidget(m_content);
        break;
    }
}

void Scaffold::setBackground(const QColor& colour) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    setPalette(palette);
}

void Scaffold::keepCompact() {
    m_keepCompact = true;
    setWide(false);
}

void Scaffold::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const WidthClass widthClass = widthClassOf(width());
    if (m_widthClass == widthClass)
        return;
    m_widthClass = widthClass;
    if (!m_keepCompact)
        setWide(widthClass == WidthClass::Desktop);
    emit widthClassChanged(widthClass);
}

void Scaffold::setWide(bool wide) {
    m_wide = wide;
    if (wide && !m_menu) {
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
    if (m_wideHeader)
        static_cast<QHBoxLayout*>(m_wideHeader->layout())
            ->addWidget(pageActionButton(action, m_wideHeader), 0, Qt::AlignVCenter);
    return action;
}

QToolButton* Scaffold::pageActionButton(QAction* action, QWidget* parent) {
    // Not the action's own button (setDefaultAction): that would bind the action's key to the
    // button as well, and a focused button would then meet the window's key twice, which Qt treats as
    // ambiguous and runs neither.
    auto* button = new QToolButton(parent);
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
