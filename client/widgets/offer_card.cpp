#include "widgets/offer_card.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/figures.h"
#include "widgets/spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

// A plain-text label shown in at most `lines` lines, breaking between words or, for a word wider
// than the label (a long address), anywhere; text that does not fit ends the last line with "…".
// Its text stays whole: that is what is read and found, the cut is only painted. It asks for no
// width of its own, so a long word never widens the card.
class LimitedLabel : public QLabel {
public:
    LimitedLabel(const QString& text, int lines, QWidget* parent)
        : QLabel(text, parent)
        , m_lines(lines) {
        setTextFormat(Qt::PlainText);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        return int(fitted(width).size()) * fontMetrics().lineSpacing();
    }
    QSize sizeHint() const override {
        const int width = std::min(fontMetrics().horizontalAdvance(text()), 240);
        return {width, heightForWidth(width)};
    }
    QSize minimumSizeHint() const override { return {0, heightForWidth(width())}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        const int step = fontMetrics().lineSpacing();
        int y = 0;
        for (const QString& line : fitted(width())) {
            painter.drawText(QRect(0, y, width(), step), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += step;
        }
    }

private:
    // The lines shown at `width`, the last one cut with "…" when the text goes on.
    QStringList fitted(int width) const {
        if (width <= 0)
            return {};
        QString flowing = text();
        flowing.replace(u'\n', QChar::LineSeparator);
        QTextLayout layout(flowing, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        QStringList lines;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (lines.size() == m_lines - 1 && line.textStart() + line.textLength() < flowing.size()) {
                QString rest = flowing.mid(line.textStart());
                rest.replace(QChar::LineSeparator, u' ');
                lines << fontMetrics().elidedText(rest, Qt::ElideRight, width);
                break;
            }
            lines << flowing.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator);
        }
        layout.endLayout();
        return lines;
    }

    int m_lines;
};

QWidget* detailItem(const OfferCard::Detail& detail) {
    auto* item = new QWidget;
    auto* layout = new QVBoxLayout(item);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(space::xxs);
    layout->addWidget(figures::tintedIcon(detail.icon, detail.iconColour, 36, 18, true, item), 0,
                      Qt::AlignHCenter);
    auto* shown = new QLabel(detail.value, item);
    shown->setTextFormat(Qt::PlainText);
    shown->setFont(AppTheme::font(TextSize::bodyLarge, QFont::Bold));
    // The value's own colour (an offer's status) comes through the palette: the style sheet leaves a
    // label's text colour alone.
    QPalette ink = shown->palette();
    ink.setColor(QPalette::WindowText, detail.valueColour.isValid() ? detail.valueColour : AppTheme::ink);
    shown->setPalette(ink);
    shown->setAlignment(Qt::AlignCenter);
    shown->setWordWrap(true);
    shown->setMaximumHeight(shown->fontMetrics().lineSpacing() * 2 + 2);
    auto* label = new QLabel(detail.caption, item);
    label->setProperty("role", QStringLiteral("muted"));
    label->setFont(AppTheme::font(TextSize::caption));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(shown);
    layout->addWidget(label);
    item->setAccessibleName(detail.caption + QLatin1Char(' ') + detail.value);
    return item;
}

} // namespace

OfferCard::OfferCard(const QString& title, const QMargins& margins, QWidget* parent)
    : Card(parent)
    , m_column(new QVBoxLayout(this)) {
    m_column->setContentsMargins(margins);
    m_column->setSpacing(space::md);
    setAccessibleName(title);
}

QLabel* OfferCard::limitedLabel(const QString& text, int lines, QWidget* parent) {
    return new LimitedLabel(text, lines, parent);
}

void OfferCard::addVideoLink(const QString& url, const VideoTexts& texts, const QFont& urlFont) {
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("videoBox"));
    AppTheme::setRole(box, AppTheme::Role::tintPanel);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(space::md, space::md, space::md, space::md);
    auto* heading = new QHBoxLayout;
    auto* badge =
        figures::filledIcon(QStringLiteral("videocam"), 18, AppTheme::surface, AppTheme::brand, 32, 16, box);
    heading->addWidget(badge);
    auto* headingText = new QLabel(texts.heading, box);
    headingText->setFont(AppTheme::font(TextSize::bodyLarge, QFont::Bold));
    heading->addWidget(headingText, 1);
    boxLayout->addLayout(heading);

    auto* address = new QFrame(box);
    address->setObjectName(QStringLiteral("videoAddress"));
    AppTheme::setRole(address, AppTheme::Role::insetStrip);
    auto* addressLayout = new QHBoxLayout(address);
    addressLayout->setContentsMargins(space::smPlus, space::sm, space::sm, space::sm);
    auto* addressTexts = new QVBoxLayout;
    auto* caption = new QLabel(texts.caption, address);
    caption->setProperty("role", QStringLiteral("muted"));
    auto* shown = limitedLabel(url, 2, address);
    shown->setFont(urlFont);
    // A label's name replaces its text for a screen reader: the name is the whole address (the label
    // may show it cut), and what it is goes in the description.
    shown->setAccessibleName(url);
    shown->setAccessibleDescription(texts.description);
    caption->setBuddy(shown);
    addressTexts->addWidget(caption);
    addressTexts->addWidget(shown);
    addressLayout->addLayout(addressTexts, 1);
    auto* copy = new QPushButton(icons::icon(QStringLiteral("content_copy"), AppTheme::brand, 18), tr("Copy"),
                                 address);
    copy->setAccessibleName(copy->text());
    copy->setProperty("outlined", true);
    copy->setCursor(Qt::PointingHandCursor);
    connect(copy, &QPushButton::clicked, this, [this, url] { Q_EMIT copyRequested(url); });
    addressLayout->addWidget(copy, 0, Qt::AlignVCenter);
    boxLayout->addWidget(address);
    m_column->addWidget(box);
}

void OfferCard::addDetails(const QList<Detail>& details) {
    auto* strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("detailStrip"));
    AppTheme::setRole(strip, AppTheme::Role::greyPanel);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(space::sm, space::smPlus, space::sm, space::smPlus);
    for (const Detail& detail : details)
        stripLayout->addWidget(detailItem(detail), 1);
    m_column->addWidget(strip);
}

OfferCardList::OfferCardList(QWidget* parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this)) {
    m_column->setContentsMargins(QMargins());
    m_column->setSpacing(space::lg);
}

void OfferCardList::setOffers(const QList<Json>& records, const std::function<QWidget*(const Json&)>& build) {
    // A card on its way out is hidden first and deleted later, never at once.
    for (const QPointer<QWidget>& card : std::as_const(m_cards))
        if (card) {
            card->hide();
            card->deleteLater();
        }
    m_cards.clear();
    for (const Json& record : records) {
        QWidget* card = build(record);
        m_column->addWidget(card);
        // Shown now rather than on the layout's queued call, so the list is whole once loading ends.
        card->show();
        m_cards.append(card);
    }
}

QWidget* OfferCardList::loadingView() {
    auto* loading = new QWidget;
    auto* layout = new QVBoxLayout(loading);
    layout->addStretch();
    layout->addWidget(new Spinner(loading), 0, Qt::AlignHCenter);
    auto* text = new QLabel(tr("Loading Offers..."), loading);
    text->setProperty("role", QStringLiteral("loadingText"));
    layout->addWidget(text, 0, Qt::AlignHCenter);
    layout->addStretch();
    return loading;
}
