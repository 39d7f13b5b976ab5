#include "widgets/form_field.h"

#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

void repolish(QWidget* widget) {
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

FormField::FormField(const QString& label, const QString& hint, const QString& leadingIcon, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_input(new QLineEdit(this))
    , m_error(new QLabel(this)) {
    edit()->setPlaceholderText(hint);
    if (!leadingIcon.isEmpty())
        // The icon only decorates, but it is a button on the accessibility bus: it carries the field's name.
        edit()
            ->addAction(icons::icon(leadingIcon, AppTheme::muted), QLineEdit::LeadingPosition)
            ->setText(label);
    build(label);
}

FormField::FormField(const QString& label, QWidget* input, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_input(input)
    , m_error(new QLabel(this)) {
    input->setParent(this);
    build(label);
}

void FormField::build(const QString& label) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* caption = new QLabel(label, this);
    caption->setProperty("role", QStringLiteral("fieldLabel"));
    caption->setBuddy(m_input);
    if (m_input->accessibleName().isEmpty())
        m_input->setAccessibleName(label);
    m_error->setProperty("role", QStringLiteral("fieldError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->hide();
    layout->addWidget(caption);
    layout->addWidget(m_input);
    layout->addWidget(m_error);
}

QLineEdit* FormField::edit() const {
    return qobject_cast<QLineEdit*>(m_input);
}

QComboBox* FormField::comboBox() const {
    return qobject_cast<QComboBox*>(m_input);
}

QString FormField::text() const {
    if (const QLineEdit* line = edit())
        return line->text();
    if (const QComboBox* combo = comboBox())
        return combo->currentText();
    return {};
}

void FormField::setError(const QString& message) {
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
    m_input->setProperty("invalid", !message.isEmpty());
    m_input->setAccessibleDescription(message);
    repolish(m_input);
}

QString FormField::error() const {
    return m_error->text();
}

void FormFields::showErrors(const FormErrors& errors) const {
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        it.value()->setError(errors.value(it.key()));
}
