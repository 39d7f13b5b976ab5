#pragma once

#include <QPushButton>

class QVariantAnimation;

// A filter pill: brand-filled with white bold text while checked, light grey with a border
// otherwise; the look moves between the two over 200 ms. Space, Enter and a click toggle it.
class PillButton : public QPushButton {
    Q_OBJECT
public:
    PillButton(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QVariantAnimation* m_fade;
    qreal m_progress = 0;
};
