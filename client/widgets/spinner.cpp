/*
 * Draws a faint full ring with a 100-degree arc turning over it. A looping animation counts from 0
 * to 360 in 900 ms; each value is stored as the angle and requests a repaint, where it sets the
 * arc's start. The animation starts on show and stops on hide, so a hidden spinner asks for no
 * repaints.
 */
#include "widgets/spinner.h"

#include "theme/app_theme.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

Spinner::Spinner(QWidget* parent, int diameter, QColor color)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_color(color.isValid() ? color : AppTheme::brand)
    , m_turn(new QVariantAnimation(this)) {
    setFixedSize(diameter, diameter);
    setAccessibleName(tr("Loading"));
    m_turn->setStartValue(0);
    m_turn->setEndValue(360);
    m_turn->setDuration(900);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_angle = value.toInt();
        update();
    });
}

QSize Spinner::sizeHint() const {
    return {m_diameter, m_diameter};
}

QWidget* Spinner::centred(QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* layout = new QVBoxLayout(holder);
    layout->addStretch();
    layout->addWidget(new Spinner(holder), 0, Qt::AlignCenter);
    layout->addStretch();
    return holder;
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int stroke = std::max(3, m_diameter / 10);
    // A pen straddles its path, so the ring is drawn inside the edge to keep its stroke from being
    // cut off.
    const QRectF box = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    QColor track = m_color;
    track.setAlpha(40);
    painter.setPen(QPen(track, stroke));
    painter.drawEllipse(box);
    painter.setPen(QPen(m_color, stroke, Qt::SolidLine, Qt::RoundCap));
    // Qt counts sixteenths of a degree anticlockwise from three o'clock: m_angle 0 starts at the
    // top, 90 at three o'clock, and the negative span runs clockwise.
    painter.drawArc(box, (90 - m_angle) * 16, -100 * 16);
}

void Spinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_turn->start();
}

void Spinner::hideEvent(QHideEvent* event) {
    m_turn->stop();
    QWidget::hideEvent(event);
}
