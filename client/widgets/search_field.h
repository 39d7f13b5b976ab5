#pragma once

#include <QKeySequence>
#include <QLineEdit>

// The search box of the list screens: a search icon in front, a clear button while text is present.
// The window's search key brings the focus to the one the page on top shows (Navigator::focusSearch).
class SearchField : public QLineEdit {
    Q_OBJECT
public:
    explicit SearchField(const QString& hint, QWidget* parent = nullptr);

    static QKeySequence key() { return QKeySequence(QKeySequence::Find); }
};
