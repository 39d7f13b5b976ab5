#pragma once

#include "widgets/card.h"

#include <QColor>
#include <QFrame>
#include <QString>

class QLabel;

// Small pieces the figure screens (wallet, balance sheet, report) share.
namespace figures {

// A Material icon on a faint tint of its own colour, in a circle or a rounded square.
QLabel* tintedIcon(const QString& icon, const QColor& colour, int box, int glyph, bool round,
                   QWidget* parent = nullptr);

// A Material icon of `glyph` pixels in `colour` on a `box`-square fill with corners of `radius`.
QLabel* filledIcon(const QString& icon, int glyph, const QColor& colour, const QColor& fill, int box,
                   int radius, QWidget* parent = nullptr);

// The large title that opens a screen's content in the wide layout.
QLabel* pageTitle(const QString& text, QWidget* parent = nullptr);

// A label that shows `text` as written, never as markup; with no name of its own it is read as what
// it shows.
QLabel* plainLabel(const QString& text, QWidget* parent = nullptr);

// A section heading with its icon.
QWidget* sectionHeading(const QString& icon, const QString& text, QWidget* parent = nullptr);

} // namespace figures

// The brand-colour card with one headline amount: small spaced capitals over "₹ " and the figure,
// optionally a note below. Left-aligned and larger in the wide layout, centred in the compact one.
class HeadlineCard : public GradientCard {
    Q_OBJECT
public:
    HeadlineCard(const QString& caption, const QString& note, QWidget* parent = nullptr);

    void setFigure(const QString& figure);
    void setWide(bool wide);
    QString figure() const;

private:
    QLabel* m_caption;
    QLabel* m_figure;
    QLabel* m_note;
};
