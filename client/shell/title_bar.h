#pragma once

#include <QWidget>

class QLabel;

// The compact layout's title bar: brand colour, white title, an optional back arrow.
class TitleBar : public QWidget {
    Q_OBJECT
public:
    TitleBar(const QString& title, bool backArrow, bool centred, QWidget* parent = nullptr);

Q_SIGNALS:
    void backRequested();
};
