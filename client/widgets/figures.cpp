#include "widgets/figures.h"

#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace figures {

QLabel* tintedIcon(const QString& icon, const QColor& colour, int box, int glyph, bool round,
                   QWidget* parent) {
    QLabel* label = icons::label(icon, glyph, colour, parent);
    QColor tint = colour;
    tint.setAlpha(32);
    label->setFixedSize(box, box);
    // Replaces the icon label's own style sheet, so it names the icon font again.
    label->setStyleSheet(
        QStringLiteral("QLabel { font-family: \"Material Icons\"; font-size: %1px; color: %2; "
                       "background: %3; border-radius: %4px; }")
            .arg(glyph)
            .arg(colour.name(), tint.name(QColor::HexArgb))
            .arg(round ? box / 2 : 12));
    return label;
}

QLabel* pageTitle(const QString& text, QWidget* parent) {
    auto* title = new QLabel(text, parent);
    title->setFont(AppTheme::font(24, QFont::Bold));
    title->setProperty("role", QStringLiteral("pageTitle"));
    title->setAccessibleName(text);
    return title;
}

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAccessibleName(text);
    return label;
}

QWidget* sectionHeading(const QString& icon, const QString& text, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(icons::label(icon, 22, AppTheme::brand, row));
    auto* label = new QLabel(text, row);
    label->setFont(AppTheme::font(15, QFont::Bold));
    label->setProperty("role", QStringLiteral("ink"));
    layout->addWidget(label, 1);
    return row;
}

} // namespace figures

HeadlineCard::HeadlineCard(const QString& caption, const QString& note, QWidget* parent)
    : QFrame(parent)
    , m_caption(new QLabel(caption, this))
    , m_figure(new QLabel(this))
    , m_note(new QLabel(note, this)) {
    setObjectName(QStringLiteral("headlineCard"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("QFrame#headlineCard { border-radius: 20px; background: qlineargradient(x1:0, y1:0, "
                       "x2:1, y2:1, stop:0 %1, stop:1 %2); } QLabel { color: %3; }")
            .arg(AppTheme::brand.name(), AppTheme::secondary.name(), AppTheme::onColour.name()));
    QFont captionFont = AppTheme::font(10, QFont::DemiBold);
    captionFont.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    m_caption->setFont(captionFont);
    m_caption->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::css(AppTheme::onColour, 0.85)));
    m_note->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::css(AppTheme::onColour, 0.8)));
    m_note->setWordWrap(true);
    m_figure->setTextFormat(Qt::PlainText);
    m_figure->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 26, 28, 26);
    layout->setSpacing(8);
    layout->addWidget(m_caption);
    layout->addWidget(m_figure);
    layout->addWidget(m_note);
    setWide(false);
}

void HeadlineCard::setFigure(const QString& figure) {
    m_figure->setText(figure);
    m_figure->setAccessibleName(m_caption->text() + QLatin1Char(' ') + figure);
}

QString HeadlineCard::figure() const {
    return m_figure->text();
}

void HeadlineCard::setWide(bool wide) {
    const Qt::Alignment alignment = wide ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
    for (QLabel* label : {m_caption, m_figure, m_note})
        label->setAlignment(alignment);
    QFont figureFont = AppTheme::font(11, QFont::Bold);
    figureFont.setPixelSize(wide ? 48 : 32);
    m_figure->setFont(figureFont);
    m_note->setVisible(wide && !m_note->text().isEmpty());
}
