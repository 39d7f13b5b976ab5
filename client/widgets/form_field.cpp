/*
 * Stacks a caption, an input and an error line that is hidden until needed, and can turn a line
 * edit into a password field with an eye button. Both constructors end in `build`, which works on
 * whatever widget `m_input` is; `edit` and `comboBox` find its kind at run time and give null for
 * another. `setPassword` adds the button once, and from then on `setPasswordShown` keeps the echo
 * mode, icon and names in step.
 */
#include "widgets/form_field.h"

#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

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
    // Takes the caller's widget over, so it is deleted with the field.
    input->setParent(this);
    build(label);
}

void FormField::build(const QString& label) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(space::xs);
    auto* caption = new QLabel(label, this);
    caption->setProperty("role", QStringLiteral("fieldLabel"));
    caption->setBuddy(m_input);
    // A name the caller already gave the input is kept.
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

// Empty for an input that is neither a line edit nor a combo box.
QString FormField::text() const {
    if (const QLineEdit* line = edit())
        return line->text();
    if (const QComboBox* combo = comboBox())
        return combo->currentText();
    return {};
}

// An empty message clears the error: the label hides and gives its space back, and the input is no
// longer marked invalid.
void FormField::setError(const QString& message) {
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
    m_input->setProperty("invalid", !message.isEmpty());
    m_input->setAccessibleDescription(message);
    // A style sheet does not react by itself when a dynamic property changes, so the input is
    // polished again to pick up the new "invalid" value.
    AppTheme::repolish(m_input);
}

QString FormField::error() const {
    return m_error->text();
}

// Does nothing without a line edit, or on a second call, so the eye style of the first call stays.
void FormField::setPassword(Eye eye) {
    QLineEdit* line = edit();
    if (!line || m_eyeButton)
        return;
    m_eye = eye;
    m_eyeAction = new QAction(this);
    // Also listed among the line edit's actions, where a field's commands are looked for. A plain
    // widget action: the line edit draws no icon for it, the button below does.
    line->QWidget::addAction(m_eyeAction);
    m_eyeButton = new QToolButton(line);
    m_eyeButton->setDefaultAction(m_eyeAction);
    m_eyeButton->setProperty("role", QStringLiteral("fieldEye"));
    m_eyeButton->setAutoRaise(true);
    // Reached with Tab right after the text, whenever the field became a password one; a click leaves
    // the focus (and the caret) in the text.
    m_eyeButton->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(line, m_eyeButton);
    m_eyeButton->setCursor(Qt::PointingHandCursor);
    m_eyeButton->setIconSize(QSize(18, 18));
    m_eyeButton->setFixedSize(26, 26);
    auto* inside = new QHBoxLayout(line);
    inside->setContentsMargins(space::none, space::none, space::nudge, space::none);
    inside->addStretch();
    inside->addWidget(m_eyeButton, 0, Qt::AlignVCenter);
    // Keeps long text from running underneath the button, which lies inside the line edit.
    line->setTextMargins(0, 0, m_eyeButton->width(), 0);
    // The signal comes only from the action; a direct call to `setPasswordShown` changes the field
    // silently.
    connect(m_eyeAction, &QAction::triggered, this, [this] {
        setPasswordShown(!m_passwordShown);
        Q_EMIT passwordShownChanged(m_passwordShown);
    });
    // Comes after the action and button exist, because it also gives them their first icon and
    // name.
    setPasswordShown(false);
}

// Also works before `setPassword`: then only the echo mode changes, as there is no eye to update.
void FormField::setPasswordShown(bool shown) {
    QLineEdit* line = edit();
    if (!line)
        return;
    m_passwordShown = shown;
    line->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    if (!m_eyeAction)
        return;
    // With `CrossedWhileHidden`, a hidden password gives true != false, the crossed eye, and a
    // shown one true != true, the open eye. Any other style gives the reverse.
    const bool crossed = (m_eye == Eye::CrossedWhileHidden) != shown;
    m_eyeAction->setIcon(icons::icon(
        crossed ? QStringLiteral("visibility_off") : QStringLiteral("visibility"), AppTheme::muted));
    // The name tells what the next press does, not the present state.
    const QString name = shown ? tr("Hide password") : tr("Show password");
    m_eyeAction->setText(name);
    m_eyeAction->setToolTip(name);
    m_eyeButton->setAccessibleName(name);
}

// Walks the fields rather than the errors, so a field whose message is now empty loses its old
// one, and an error whose key matches no field is not shown here.
void FormFields::showErrors(const FormErrors& errors) const {
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        it.value()->setError(errors.value(it.key()));
}
