#include "widgets/form_field.h"

#include "theme/app_theme.h"
#include "theme/icons.h"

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
    , m_edit(new QLineEdit(this))
    , m_error(new QLabel(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* caption = new QLabel(label, this);
    caption->setProperty("role", "fieldLabel");
    caption->setBuddy(m_edit);
    m_edit->setPlaceholderText(hint);
    m_edit->setAccessibleName(label);
    if (!leadingIcon.isEmpty())
        m_edit->addAction(icons::icon(leadingIcon, QColor(0x66, 0x70, 0x85)), QLineEdit::LeadingPosition);
    m_error->setProperty("role", "fieldError");
    m_error->setWordWrap(true);
    m_error->hide();
    layout->addWidget(caption);
    layout->addWidget(m_edit);
    layout->addWidget(m_error);
}

QString FormField::text() const { return m_edit->text(); }

void FormField::setError(const QString& message) {
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
    m_edit->setProperty("invalid", !message.isEmpty());
    m_edit->setAccessibleDescription(message);
    repolish(m_edit);
}

QString FormField::error() const { return m_error->text(); }
