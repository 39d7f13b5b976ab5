#include "screens/engagement/celebration/pill_button.h"

#include "theme/app_theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {

// Blends each channel on its own, so red 0.2 to 0.6 at t 0.5 gives 0.4. Alpha is not carried over;
// the result is opaque.
QColor mix(const QColor& from, const QColor& to, qreal t) {
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                            from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t);
}

} // namespace

PillButton::PillButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
    , m_fade(new QVariantAnimation(this)) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(text);
    setFont(AppTheme::font(TextSize::note, QFont::DemiBold));
    m_fade->setDuration(200);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toReal();
        update();
    });
    connect(this, &QPushButton::toggled, this, [this](bool on) {
        m_fade->stop();
        m_fade->setStartValue(m_progress);
        m_fade->setEndValue(on ? 1.0 : 0.0);
        m_fade->start();
    });
}

QSize PillButton::sizeHint() const {
    // Measured in bold even while unchecked, so the pill keeps its width when the text turns bold.
    // A bold text 52 wide gives 92 by 38.
    QFont bold = font();
    bold.setBold(true);
    return {QFontMetrics(bold).horizontalAdvance(text()) + 40, 38};
}

void PillButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(mix(AppTheme::border, AppTheme::brand, m_progress), 1));
    painter.setBrush(mix(AppTheme::pageGrey, AppTheme::brand, m_progress));
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    QFont face = font();
    // A font weight is not blended here, so it switches once, past the middle of the fade.
    face.setBold(m_progress > 0.5);
    painter.setFont(face);
    painter.setPen(mix(AppTheme::ink, AppTheme::surface, m_progress));
    painter.drawText(rect(), Qt::AlignCenter, text());
    if (hasFocus()) {
        painter.setPen(QPen(AppTheme::secondary, 2));
        painter.setBrush(Qt::NoBrush);
        // The ring lies 1 inside the outline and its radius shrinks by as much, which keeps the
        // curves parallel: at height 38 the radii are 18 and 17.
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), box.height() / 2 - 1, box.height() / 2 - 1);
    }
}

// Enter presses a pill as Space does: a pill stands outside any dialog, where Qt gives Enter to push
// buttons only.
void PillButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
