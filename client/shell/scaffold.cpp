#include "shell/scaffold.h"

#include "app_context.h"
#include "shell/navigator.h"
#include "shell/side_menu.h"
#include "shell/title_bar.h"
#include "widgets/figures.h"
#include "widgets/pull_refresh.h"
#include "widgets/spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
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
        m_wideTitle = figures::pageTitle(options.wideTitle, column);
        m_wideTitle->setVisible(m_wide);
        m_bodyLayout->addWidget(m_wideTitle);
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

void Scaffold::setWide(bool wide) {
    m_wide = wide;
    if (wide && !m_menu) {
        m_menu = new SideMenu(m_context, m_menuIndex, {}, this);
        static_cast<QHBoxLayout*>(layout())->insertWidget(0, m_menu);
    }
    if (m_menu)
        m_menu->setVisible(wide);
    m_titleBar->setVisible(!wide);
    if (m_wideTitle)
        m_wideTitle->setVisible(wide);
    if (m_bodyFrame)
        m_bodyFrame->setContentsMargins(wide ? m_bodyOptions.wideMargins : m_bodyOptions.compactMargins);
}
