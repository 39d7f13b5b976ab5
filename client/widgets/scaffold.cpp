/*
 * Lays the frame out as a horizontal row around a vertical column, with the title bar above the
 * content, and installs itself in the page through a layout. setWide swaps the title bar for the
 * side menu, and setContent replaces what sits below the bar. Until the first setWide(true) there
 * is no menu and sideMenu() returns null.
 */
#include "widgets/scaffold.h"

#include "app_context.h"
#include "widgets/navigator.h"
#include "widgets/side_menu.h"
#include "widgets/title_bar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

Scaffold::Scaffold(AppContext& context, int menuIndex, Title title, QWidget* page)
    : QWidget(page)
    , m_context(context)
    , m_menuIndex(menuIndex)
    , m_titleBar(new TitleBar(title.text, title.backArrow, title.centred, this))
    , m_column(new QVBoxLayout) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(m_titleBar);
    row->addLayout(m_column, 1);
    connect(m_titleBar, &TitleBar::backRequested, &context.navigator(), &Navigator::goBack);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(this);
}

void Scaffold::setContent(QWidget* content) {
    if (m_content == content)
        return;
    // The old content is hidden, not deleted: it stays a child of the frame and can be set again.
    if (m_content) {
        m_column->removeWidget(m_content);
        m_content->hide();
    }
    m_content = content;
    if (content) {
        content->setParent(this);
        m_column->addWidget(content, 1);
        // setParent hides a widget, so it must be shown again.
        content->show();
    }
}

void Scaffold::setBackground(const QColor& colour) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    setPalette(palette);
}

void Scaffold::setWide(bool wide) {
    if (wide && !m_menu) {
        m_menu = new SideMenu(m_context, m_menuIndex, {}, this);
        // layout() is the row made in the constructor, so the cast holds; index 0 puts the menu
        // left of the column.
        static_cast<QHBoxLayout*>(layout())->insertWidget(0, m_menu);
    }
    if (m_menu)
        m_menu->setVisible(wide);
    m_titleBar->setVisible(!wide);
}
