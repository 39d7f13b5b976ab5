#pragma once

#include <QBrush>
#include <QColor>
#include <QFrame>
#include <QMargins>

class QPainter;
class QRectF;

// How every card of the program is drawn: a rounded face over a soft shadow that grows with the
// card's elevation. Widgets, list delegates and painted tiles all come here, so that two cards of the
// same elevation look alike wherever they stand.
//
// Elevations are in the units of the Material guidelines: 1 for a row of a list, 2 for a card in a
// dense grid, 4 for a card on the page (the usual one), 8 for a message floating over the page.
namespace cards {

inline constexpr int radius = 16;      // most cards
inline constexpr int smallRadius = 12; // cards inside a reading column, messages
inline constexpr int rowElevation = 1;
inline constexpr int gridElevation = 2;
inline constexpr int pageElevation = 4;
inline constexpr int floatingElevation = 8;

// How far the shadow of `elevation` reaches beyond the card on each side.
QMargins shadowMargins(int elevation);
// The shadow alone, for a card whose face is drawn by something else.
void paintShadow(QPainter& painter, const QRectF& card, qreal radius, int elevation);
// The shadow, then the face filled with `face` (a colour or a gradient). The painter is left as it was.
void paint(QPainter& painter, const QRectF& card, qreal radius, int elevation, const QBrush& face);
// The brush of a gradient card: `from` at the top-left corner to `to` at the bottom-right one.
QBrush gradient(const QColor& from, const QColor& to);
// Lays the shadow of `elevation` under a widget that draws its own rounded face of `radius` (with a
// style sheet, or painting), outside its rectangle so that the widget's layout is not changed.
void raise(QWidget* widget, qreal radius, int elevation);

} // namespace cards

// A white rounded card with the shadow of its elevation; its face comes from the style sheet.
class Card : public QFrame {
    Q_OBJECT
public:
    explicit Card(QWidget* parent = nullptr, int elevation = cards::pageElevation);
};

// A card whose face is a diagonal gradient (a headline or a profile on the brand's colours). Its
// children are laid out on it like on any frame; it paints the face itself.
class GradientCard : public QFrame {
    Q_OBJECT
public:
    GradientCard(const QColor& from, const QColor& to, qreal radius = cards::radius, int elevation = 0,
                 QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QBrush m_face;
    qreal m_radius;
};
