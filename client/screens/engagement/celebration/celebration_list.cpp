#include "screens/engagement/celebration/celebration_list.h"

#include "screens/engagement/celebration/celebration_card.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/figures.h"
#include "widgets/reflow_grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

CelebrationList::CelebrationList(bool birthday, QWidget* parent)
    : QWidget(parent)
    , m_birthday(birthday)
    , m_pages(new QStackedWidget(this))
    , m_total(figures::plainLabel({}, this))
    , m_sendAll(new QPushButton(icons::icon(QStringLiteral("send"), AppTheme::surface, 18), tr("Send to All"),
                                this))
    , m_grid(new ReflowGrid) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(space::none, space::md, space::none, space::none);
    layout->addWidget(m_pages);
    auto* empty = figures::plainLabel(tr("No records for this period"), m_pages);
    empty->setProperty("role", QStringLiteral("emptyState"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setMinimumHeight(160);
    m_pages->addWidget(empty);
    auto* content = new QWidget(m_pages);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(QMargins());
    column->setSpacing(space::md);
    auto* header = new QHBoxLayout;
    m_total->setFont(AppTheme::font(TextSize::body, QFont::DemiBold));
    header->addWidget(m_total, 1);
    m_sendAll->setProperty("primary", true);
    m_sendAll->setAccessibleName(m_sendAll->text());
    m_sendAll->setCursor(Qt::PointingHandCursor);
    header->addWidget(m_sendAll);
    column->addLayout(header);
    m_grid->setSpacing(space::lg);
    // Each card keeps its own width at the left of its column.
    m_grid->setMinimumCellWidth(400);
    m_grid->setCellAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(m_grid);
    column->addStretch();
    m_pages->addWidget(content);
}

void CelebrationList::setRecords(const QList<Json>& records, const std::function<void(const Json&)>& onSend) {
    // The old cards go first, so repeated calls replace the grid's content instead of adding to
    // it.
    m_grid->clear();
    m_pages->setCurrentIndex(records.isEmpty() ? 0 : 1);
    m_total->setText(tr("Total: %1 Records").arg(records.size()));
    m_total->setAccessibleName(m_total->text());
    for (const Json& record : records) {
        auto* card = new CelebrationCard(record, m_birthday, m_grid);
        // The lambda holds its own copies of the record and the callback, because the caller's
        // list and function may be gone by the time the button is pressed.
        connect(card->sendButton(), &QToolButton::clicked, this, [onSend, record] { onSend(record); });
        m_grid->addWidget(card);
    }
}
