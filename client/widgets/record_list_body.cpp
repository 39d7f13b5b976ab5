/*
 * Keeps a search field with a stack of a table, a card list and a line of text, and picks which of
 * the three is in view. setWide, showRecords, showText and setNothingFound each store their part
 * of the state and call render, the one place that chooses the page. setWide also moves the search
 * field between this body and the place the page supplies.
 */
#include "widgets/record_list_body.h"

#include "theme/app_theme.h"

#include "widgets/row_button.h"
#include "widgets/search_field.h"

#include <QLabel>
#include <QListView>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

RecordListBody::RecordListBody(const QString& searchHint, QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_search(new SearchField(searchHint, this))
    , m_stack(new QStackedWidget(this))
    , m_table(new QTableView(m_stack))
    , m_cards(new QListView(m_stack))
    , m_line(new QLabel(m_stack)) {
    m_layout->setContentsMargins(QMargins());
    m_layout->addWidget(m_search);
    m_layout->addWidget(m_stack, 1);

    m_cards->setFrameShape(QFrame::NoFrame);
    m_cards->setSelectionMode(QAbstractItemView::NoSelection);
    m_cards->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Tracked for the cards' buttons, which light up under the pointer.
    m_cards->setMouseTracking(true);
    m_cards->setProperty("role", QStringLiteral("cardList"));
    // The page's own background shows between the cards.
    m_cards->viewport()->setAutoFillBackground(false);

    m_line->setAlignment(Qt::AlignCenter);
    m_line->setTextFormat(Qt::PlainText);
    m_line->setProperty("role", QStringLiteral("emptyState"));

    m_stack->addWidget(m_table);
    m_stack->addWidget(m_cards);
    m_stack->addWidget(m_line);
    render();
}

void RecordListBody::setUpCards(QAbstractItemModel* model, QAbstractItemDelegate* delegate,
                                const QString& name, bool uniformHeights) {
    // The view owns neither the model nor the delegate; the caller keeps them alive while the list
    // is in use.
    m_cards->setModel(model);
    m_cards->setItemDelegate(delegate);
    m_cards->setUniformItemSizes(uniformHeights);
    m_cards->setAccessibleName(name);
    rowbutton::exposeButtons(m_cards);
}

void RecordListBody::setNothingFound(const QString& text, EmptyTable emptyTable) {
    m_nothingFound = text;
    m_emptyTable = emptyTable;
    render();
}

void RecordListBody::setWideSearchPlace(std::function<void(QWidget*)> place, int width) {
    m_wideSearchPlace = std::move(place);
    m_wideSearchWidth = width;
    // Run again with the current layout, so a body that is already wide hands its field over now.
    setWide(m_wide);
}

void RecordListBody::setSpacing(int spacing) {
    m_layout->setSpacing(spacing);
}

void RecordListBody::setWide(bool wide) {
    m_wide = wide;
    // Read from the field's parent rather than kept as a flag, so `place` must give the field
    // another parent; a repeated call for the same layout then moves nothing.
    const bool inHeader = m_search->parentWidget() != this;
    if (m_wideSearchPlace && wide != inHeader) {
        // Asked before the move, since a change of parent takes the focus away.
        const bool focused = m_search->hasFocus();
        if (wide) {
            m_wideSearchPlace(m_search);
            m_search->setFixedWidth(m_wideSearchWidth);
        } else {
            m_layout->insertWidget(0, m_search);
            // Undoes setFixedWidth, which pinned both the minimum and the maximum.
            m_search->setMinimumWidth(0);
            m_search->setMaximumWidth(QWIDGETSIZE_MAX);
        }
        // A new parent hides the field until the next turn of the event loop; it is in view at once,
        // and keeps the keyboard when it had it.
        m_search->show();
        if (focused)
            m_search->setFocus();
    }
    render();
}

void RecordListBody::showRecords(bool any) {
    // Ends an earlier showText, whose text would otherwise win in render.
    m_text.clear();
    m_any = any;
    render();
}

// Leaves m_any alone, so an empty text brings back what showRecords last chose.
void RecordListBody::showText(const QString& text) {
    m_text = text;
    render();
}

// A text from showText comes first, then the layout decides. With no records and
// EmptyTable::Headings, the wide layout still shows the table while the compact one shows the
// line.
void RecordListBody::render() {
    QWidget* shown = nullptr;
    if (!m_text.isEmpty())
        shown = m_line;
    else if (m_wide)
        shown = m_any || m_emptyTable == EmptyTable::Headings ? static_cast<QWidget*>(m_table) : m_line;
    else
        shown = m_any ? static_cast<QWidget*>(m_cards) : m_line;
    if (shown == m_line)
        m_line->setText(m_text.isEmpty() ? m_nothingFound : m_text);
    m_stack->setCurrentWidget(shown);
}
