#pragma once

#include <QLineEdit>

// The search box of the list screens: a search icon in front, a clear button while text is present.
class SearchField : public QLineEdit {
    Q_OBJECT
public:
    explicit SearchField(const QString& hint, QWidget* parent = nullptr);
};
