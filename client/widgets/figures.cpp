/*
 * Builds the labels, icons and headings of the figure screens, and the gradient card with one
 * large amount. The factory functions hand their widget to the given parent and keep no state;
 * `tintedIcon` goes through `filledIcon`, whose label paints its own fill under the glyph.
 * `HeadlineCard` keeps three labels: the constructor sets what stays fixed, and `setWide` sets
 * what differs between the two layouts, so it runs once at the end of construction and again
 * whenever the layout switches.
 */
#include "widgets/figures.h"

#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// An icon label on a rounded fill of any colour, painted under the glyph.
class FilledIconLabel : public QLabel {
public:
    FilledIconLabel(const QColor& fill, int radius, QWidget* parent)
        : QLabel(parent)
        , m_fill(fill)
        , m_radius(radius) {}

protected:
    // The inner scope ends this painter before QLabel opens its own, as a widget can have only one
    // active painter at a time. The fill goes first so that the glyph lands on top of it.
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_fill);
            painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
        }
        QLabel::paintEvent(event);
    }

private:
    QColor m_fill;
    int m_radius;
};

} // namespace

namespace figures {

QLabel* filledIcon(const QString& icon, int glyph, const QColor& colour, const QColor& fill, int box,
                   int radius, QWidget* parent) {
    auto* label = new FilledIconLabel(fill, radius, parent);
    icons::show(label, icon, glyph, colour);
    // The fill covers the whole label, so the fixed size keeps it square whatever room a layout
    // offers.
    label->setFixedSize(box, box);
    return label;
}

QLabel* tintedIcon(const QString& icon, const QColor& colour, int box, int glyph, bool round,
                   QWidget* parent) {
    // Half the box as radius makes a circle: a round box of 40 gets corners of 20. A square one
    // gets 12 whatever its size.
    return filledIcon(icon, glyph, colour, AppTheme::faded(colour, 32), box, round ? box / 2 : 12, parent);
}

QLabel* pageTitle(const QString& text, QWidget* parent) {
    auto* title = new QLabel(text, parent);
    title->setFont(AppTheme::font(TextSize::displayLarge, QFont::Bold));
    title->setProperty("role", QStringLiteral("pageTitle"));
    // An explicit name takes precedence over the label's text, so code that changes the title
    // later must set both.
    title->setAccessibleName(text);
    return title;
}

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // By default QLabel guesses the format and would render text that looks like HTML as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QWidget* sectionHeading(const QString& icon, const QString& text, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(space::none, space::sm, space::none, space::none);
    layout->setSpacing(space::sm);
    layout->addWidget(icons::label(icon, 22, AppTheme::brand, row));
    auto* label = new QLabel(text, row);
    label->setFont(AppTheme::font(TextSize::title, QFont::Bold));
    label->setProperty("role", QStringLiteral("ink"));
    // The stretch gives the text all the spare width, which keeps the icon at the left edge.
    layout->addWidget(label, 1);
    return row;
}

} // namespace figures

HeadlineCard::HeadlineCard(const QString& caption, const QString& note, QWidget* parent)
    : GradientCard(AppTheme::brand, AppTheme::secondary, 20, 0, parent)
    , m_caption(new QLabel(caption, this))
    , m_figure(new QLabel(this))
    , m_note(new QLabel(note, this)) {
    setObjectName(QStringLiteral("headlineCard"));
    AppTheme::setRole(this, AppTheme::Role::headline);
    QFont captionFont = AppTheme::font(TextSize::note, QFont::DemiBold);
    captionFont.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    m_caption->setFont(captionFont);
    m_caption->setProperty("role", QStringLiteral("headlineCaption"));
    m_note->setProperty("role", QStringLiteral("headlineNote"));
    m_note->setWordWrap(true);
    m_figure->setTextFormat(Qt::PlainText);
    m_figure->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(space::xxxl, space::xxlPlus, space::xxxl, space::xxlPlus);
    layout->setSpacing(space::sm);
    layout->addWidget(m_caption);
    layout->addWidget(m_figure);
    layout->addWidget(m_note);
    // Starts compact. It must come last: it needs all three labels, and the alignment and the
    // figure's font are set nowhere else.
    setWide(false);
}

void HeadlineCard::setFigure(const QString& figure) {
    m_figure->setText(figure);
    // The name replaces the label's text for a screen reader, so it is rebuilt with each figure:
    // caption "Total" and figure "₹ 500" are read as "Total ₹ 500".
    m_figure->setAccessibleName(m_caption->text() + QLatin1Char(' ') + figure);
}

QString HeadlineCard::figure() const {
    return m_figure->text();
}

void HeadlineCard::setWide(bool wide) {
    const Qt::Alignment alignment = wide ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
    for (QLabel* label : {m_caption, m_figure, m_note})
        label->setAlignment(alignment);
    // Only the family and weight of this font matter, since the pixel size set next replaces its
    // size.
    QFont figureFont = AppTheme::font(TextSize::body, QFont::Bold);
    figureFont.setPixelSize(wide ? 48 : 32);
    m_figure->setFont(figureFont);
    // The compact layout hides the note even when it has text; the wide one shows it unless it is
    // empty.
    m_note->setVisible(wide && !m_note->text().isEmpty());
}
