#pragma once

#include "core/json.h"
#include "widgets/card.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QFont;
class QLabel;
class QVBoxLayout;

// The card of one offer, for the party's own offers and for the scheme's. Each screen puts its own
// head on top (a thumbnail with the title and menu, or the title over a full-width picture); the
// parts both share follow in order: the video link box with its copy button, then the strip of
// details. The card is named after the offer's title.
class OfferCard : public Card {
    Q_OBJECT
public:
    struct Detail {
        QString icon;
        QColor iconColour;
        QString value;
        QColor valueColour; // invalid: the theme's ink
        QString caption;
    };
    struct VideoTexts {
        QString heading;     // beside the camera badge
        QString caption;     // over the address
        QString description; // what the address is, for assistive technology (it reads the address)
    };

    OfferCard(const QString& title, const QMargins& margins, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return m_column; }
    // The video address in a tinted box, selectable, with a "Copy" button that asks for `copyRequested`.
    void addVideoLink(const QString& url, const VideoTexts& texts, const QFont& urlFont);
    // The grey strip of details, side by side in equal parts.
    void addDetails(const QList<Detail>& details);

    // A plain-text label cut after `lines` lines of its font, ending in "…" when cut; a long word
    // breaks anywhere rather than widening the card.
    static QLabel* limitedLabel(const QString& text, int lines, QWidget* parent);

Q_SIGNALS:
    void copyRequested(const QString& url);

private:
    QVBoxLayout* m_column;
};

// The column of an offers page's cards, made again from the records of every load; and the view
// that stands in for the whole page while the offers load.
class OfferCardList : public QWidget {
    Q_OBJECT
public:
    explicit OfferCardList(QWidget* parent = nullptr);

    // Puts a card made by `build` for each record, in order, in place of the cards shown before.
    void setOffers(const QList<Json>& records, const std::function<QWidget*(const Json&)>& build);

    // "Loading Offers..." under a spinner.
    static QWidget* loadingView();

private:
    QVBoxLayout* m_column;
    QList<QPointer<QWidget>> m_cards;
};
