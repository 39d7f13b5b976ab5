#include "widgets/card.h"

#include "theme/app_theme.h"

#include <QGraphicsEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// The shadow is as dark at the foot of every card; its reach, its softness and its drop grow with
// the elevation, as a blurred shadow of a card lifted higher would.
constexpr qreal shadowStrength = 0.06;

int reachOf(int elevation) {
    return 3 * elevation;
}

qreal softnessOf(int elevation) {
    return 0.85 * elevation;
}

qreal dropOf(int elevation) {
    return elevation / 2.0;
}

// The card's shadow drawn around a widget, outside its rectangle, before the widget itself. Unlike a
// blurred drop shadow it renders nothing off screen: it is a few filled outlines per paint.
class CardShadow : public QGraphicsEffect {
public:
    CardShadow(qreal radius, int elevation, QObject* parent)
        : QGraphicsEffect(parent)
        , m_radius(radius)
        , m_elevation(elevation) {}

    QRectF boundingRectFor(const QRectF& rect) const override {
        return rect.marginsAdded(QMarginsF(cards::shadowMargins(m_elevation)));
    }

protected:
    void draw(QPainter* painter) override {
        cards::paintShadow(*painter, sourceBoundingRect(Qt::LogicalCoordinates), m_radius, m_elevation);
        drawSource(painter);
    }

private:
    qreal m_radius;
    int m_elevation;
};

} // namespace

namespace cards {

QMargins shadowMargins(int elevation) {
    if (elevation <= 0)
        return {};
    const int reach = reachOf(elevation);
    const int drop = int(std::ceil(dropOf(elevation)));
    return {reach, std::max(0, reach - drop), reach, reach + drop};
}

void paintShadow(QPainter& painter, const QRectF& card, qreal radius, int elevation) {
    if (elevation <= 0)
        return;
    const int reach = reachOf(elevation);
    // Darkness at `step` pixels out from the card's dropped outline, fading out as a blur would.
    const qreal softness = softnessOf(elevation);
    const auto darkness = [reach, softness](int step) {
        return step > reach ? 0.0 : shadowStrength * std::exp(-step / softness);
    };
    const QRectF dropped = card.translated(0, dropOf(elevation));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Outlines from the widest in, each laid over the ones before, so that the darkness at each step
    // is the sum of the outlines reaching it.
    for (int step = reach; step >= 0; --step) {
        QColor tint = AppTheme::shadow;
        tint.setAlphaF(float(1.0 - (1.0 - darkness(step)) / (1.0 - darkness(step + 1))));
        painter.setBrush(tint);
        painter.drawRoundedRect(dropped.adjusted(-step, -step, step, step), radius + step, radius + step);
    }
    painter.restore();
}

void paint(QPainter& painter, const QRectF& card, qreal radius, int elevation, const QBrush& face) {
    paintShadow(painter, card, radius, elevation);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(card, radius, radius);
    painter.fillPath(shape, face);
    painter.restore();
}

QBrush gradient(const QColor& from, const QColor& to) {
    QLinearGradient diagonal(0, 0, 1, 1);
    diagonal.setCoordinateMode(QGradient::ObjectBoundingMode);
    diagonal.setColorAt(0, from);
    diagonal.setColorAt(1, to);
    return diagonal;
}

void raise(QWidget* widget, qreal radius, int elevation) {
    if (elevation > 0)
        widget->setGraphicsEffect(new CardShadow(radius, elevation, widget));
    else
        widget->setGraphicsEffect(nullptr);
}

} // namespace cards

Card::Card(QWidget* parent, int elevation)
    : QFrame(parent) {
    setProperty("card", true);
    setAttribute(Qt::WA_StyledBackground);
    cards::raise(this, cards::radius, elevation);
}

GradientCard::GradientCard(const QColor& from, const QColor& to, qreal radius, int elevation, QWidget* parent)
    : QFrame(parent)
    , m_face(cards::gradient(from, to))
    , m_radius(radius) {
    cards::raise(this, radius, elevation);
}

void GradientCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    cards::paint(painter, rect(), m_radius, 0, m_face);
}
