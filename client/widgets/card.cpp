#include "widgets/card.h"

#include "theme/app_theme.h"

#include <QGraphicsDropShadowEffect>

Card::Card(QWidget* parent, int elevation)
    : QFrame(parent) {
    setProperty("card", true);
    setAttribute(Qt::WA_StyledBackground);
    if (elevation > 0) {
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(4.0 * elevation);
        shadow->setOffset(0, elevation / 2.0);
        shadow->setColor(AppTheme::faded(AppTheme::shadow, 28));
        setGraphicsEffect(shadow);
    }
}
