#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// The progress indicator: a turning arc in the brand colour (or another colour, on a coloured button).
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(QWidget* parent = nullptr, int diameter = 36, QColor color = {});
    QSize sizeHint() const override;

    // A spinner centred in a widget of its own, to stand in place of a page's content.
    static QWidget* centred(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_diameter;
    QColor m_color;
    int m_angle = 0;
    QVariantAnimation* m_turn;
};
