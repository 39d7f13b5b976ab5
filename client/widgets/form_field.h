#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

// A labelled input with a message line under it, in the theme's outlined look. It hosts any input:
// a line edit (built here), or a combo box, date field, picture field or text box handed in.
// The visible label is also the input's accessible name, so screen readers and tests find it;
// an error message becomes the input's accessible description.
class FormField : public QWidget {
    Q_OBJECT
public:
    // A line edit with a placeholder hint and an optional leading Material icon.
    FormField(const QString& label, const QString& hint, const QString& leadingIcon = {},
              QWidget* parent = nullptr);
    // Any other input under a label; the field takes ownership.
    FormField(const QString& label, QWidget* input, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    QWidget* input() const { return m_input; }
    // The line edit, or nullptr when the field hosts another kind of input.
    QLineEdit* edit() const;
    QComboBox* comboBox() const;
    // The text a line edit or combo box holds; empty for other inputs.
    QString text() const;

    void setError(const QString& message); // empty clears it
    QString error() const;

    // Which eye the show/hide button wears while the password is hidden.
    enum class Eye {
        CrossedWhileHidden, // a struck-through eye while hidden, an open eye while shown
        OpenWhileHidden,    // the eye that offers to show while hidden, the struck-through one while shown
    };
    // Makes the line edit a password input: its text hidden, and an eye button at its end (a real,
    // keyboard-reachable button named "Show password" or "Hide password") that shows or hides it.
    // A press flips the field and reports it with `passwordShownChanged`, for a state that keeps the flag.
    void setPassword(Eye eye = Eye::CrossedWhileHidden);
    bool passwordShown() const { return m_passwordShown; }
    void setPasswordShown(bool shown);
    // The eye's command; its button shows it. Also among the line edit's actions.
    QAction* eyeAction() const { return m_eyeAction; }
    QToolButton* eyeButton() const { return m_eyeButton; }

Q_SIGNALS:
    void passwordShownChanged(bool shown);

private:
    void build(const QString& label);

    QString m_label;
    QWidget* m_input;
    QLabel* m_error;
    Eye m_eye = Eye::CrossedWhileHidden;
    bool m_passwordShown = false;
    QAction* m_eyeAction = nullptr;
    QToolButton* m_eyeButton = nullptr;
};

// A form's messages: one entry per failing field, keyed by the field's name in the state. The state
// fills it when the form is checked; the page shows it in one place with `showErrors`.
using FormErrors = QHash<QString, QString>;

// The fields of one form by their names in the state, so one call shows a whole check's outcome.
class FormFields {
public:
    void add(const QString& name, FormField* field) { m_fields.insert(name, field); }
    FormField* operator[](const QString& name) const { return m_fields.value(name); }
    // Shows each field's message and clears the others.
    void showErrors(const FormErrors& errors) const;
    void clearErrors() const { showErrors({}); }

private:
    QHash<QString, FormField*> m_fields;
};
