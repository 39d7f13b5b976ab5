#include "screens/engagement/celebration/celebration_list.h"

#include "screens/engagement/celebration/celebration_card.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/figures.h"

#include <QGridLayout>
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
    , m_grid(new QGridLayout) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->addWidget(m_pages);
    auto* empty = figures::plainLabel(tr("No records for this period"), m_pages);
    empty->setProperty("role", QStringLiteral("emptyState"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setMinimumHeight(160);
    m_pages->addWidget(empty);
    auto* content = new QWidget(m_pages);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    m_total->setFont(AppTheme::font(11, QFont::DemiBold));
    header->addWidget(m_total, 1);
    m_sendAll->setProperty("primary", true);
    m_sendAll->setAccessibleName(m_sendAll->text());
    m_sendAll->setCursor(Qt::PointingHandCursor);
    header->addWidget(m_sendAll);
    column->addLayout(header);
    m_grid->setSpacing(16);
    m_grid->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_grid);
    column->addStretch();
    m_pages->addWidget(content);
}

void CelebrationList::setRecords(const QList<Json>& records, const std::function<void(const Json&)>& onSend) {
    for (CelebrationCard* card : std::as_const(m_cards)) {
        // Hidden and removed first, deleted later: an accessibility event about it may still be queued.
        card->hide();
        m_grid->removeWidget(card);
        card->deleteLater();
    }
    m_cards.clear();
    m_columns = 0;
    m_pages->setCurrentIndex(records.isEmpty() ? 0 : 1);
    m_total->setText(tr("Total: %1 Records").arg(records.size()));
    m_total->setAccessibleName(m_total->text());
    for (const Json& record : records) {
        auto* card = new CelebrationCard(record, m_birthday, m_pages->widget(1));
        connect(card->sendButton(), &QToolButton::clicked, this, [onSend, record] { onSend(record); });
        m_cards.append(card);
    }
    reflow();
}

void CelebrationList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    reflow();
}

void CelebrationList::reflow() {
    constexpr int cardWidth = 400;
    constexpr int gap = 16;
    const int columns = std::max(1, (width() + gap) / (cardWidth + gap));
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (CelebrationCard* card : std::as_const(m_cards))
        m_grid->removeWidget(card);
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        m_grid->addWidget(m_cards[i], int(i / columns), int(i % columns), Qt::AlignLeft | Qt::AlignTop);
    for (int column = 0; column < 8; ++column)
        m_grid->setColumnStretch(column, column < columns ? 1 : 0);
}
