#pragma once

#include <QFrame>

// A white rounded card with a soft shadow.
class Card : public QFrame {
    Q_OBJECT
public:
    explicit Card(QWidget* parent = nullptr, int elevation = 4);
};
