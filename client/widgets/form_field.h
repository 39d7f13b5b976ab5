#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// A labelled text field with a message line under it, in the theme's outlined look.
// The visible label is also the field's accessible name, so screen readers and tests find it.
class FormField : public QWidget {
    Q_OBJECT
public:
    FormField(const QString& label, const QString& hint, const QString& leadingIcon = {}, QWidget* parent = nullptr);

    QLineEdit* edit() const { return m_edit; }
    QString text() const;
    void setError(const QString& message); // empty clears it
    QString error() const;

private:
    QLineEdit* m_edit;
    QLabel* m_error;
};

// Re-applies the style sheet after a dynamic property changed (invalid, selected, ...).
void repolish(QWidget* widget);
