#include "screens/engagement/celebration/celebration_card.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/figures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

CelebrationCard::CelebrationCard(const Json& record, bool birthday, QWidget* parent)
    : Card(parent, 2) {
    setMaximumSize(400, 100);
    setMinimumHeight(88);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const QString name = json::textOr(record, "name", tr("Unknown"));
    const QString mobile = json::textOr(record, "mobile", QStringLiteral("-"));
    const QString date = json::textOr(record, birthday ? "dob" : "annivesary_date", QStringLiteral("-"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(space::mdPlus, space::smPlus, space::smPlus, space::smPlus);
    layout->setSpacing(space::md);
    layout->addWidget(figures::tintedIcon(birthday ? QStringLiteral("cake") : QStringLiteral("favorite"),
                                          birthday ? AppTheme::accentPink : AppTheme::accentBlue, 48, 26,
                                          true, this));
    auto* text = new QVBoxLayout;
    text->setSpacing(space::hair);
    m_name = figures::plainLabel(name, this);
    m_name->setFont(AppTheme::font(TextSize::body, QFont::Bold));
    m_name->setMinimumWidth(60);
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_fullName = name;
    m_name->setAccessibleName(name); // heard whole while the card shows it cut
    text->addWidget(m_name);
    for (const QString& line : QStringList{tr("Mobile: %1").arg(mobile), tr("Date: %1").arg(date)}) {
        QLabel* label = figures::plainLabel(line, this);
        label->setProperty("role", QStringLiteral("muted"));
        text->addWidget(label);
    }
    layout->addLayout(text, 1);
    m_send = new QToolButton(this);
    m_send->setIcon(icons::icon(QStringLiteral("send"), AppTheme::brand));
    m_send->setIconSize(QSize(24, 24));
    m_send->setAutoRaise(true);
    m_send->setCursor(Qt::PointingHandCursor);
    m_send->setToolTip(tr("Send Greeting"));
    m_send->setAccessibleName(tr("Send Greeting to %1").arg(name));
    layout->addWidget(m_send);
}

void CelebrationCard::resizeEvent(QResizeEvent* event) {
    Card::resizeEvent(event);
    // Cutting from m_fullName, not from the label's current text, lets a shortened name grow back
    // when the card widens.
    m_name->setText(m_name->fontMetrics().elidedText(m_fullName, Qt::ElideRight, m_name->width()));
}
