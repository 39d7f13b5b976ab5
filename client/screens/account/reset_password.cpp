/*
 * Shows a single password field and sends what was typed for the mobile number and ticket given at
 * construction. The button and the Return key both lead through _submit() to the state, which
 * checks the length, marks itself busy and awaits sendNewPassword(). Each change of busy comes
 * back as a signal that redraws the button. Success returns to the first page; a failure leaves
 * the page open for another try.
 */
#include "screens/account/reset_password.h"

#include "app_context.h"
#include "screens/account/new_password.h"
#include "shell/destinations.h"
#include "shell/messenger.h"
#include "shell/navigator.h"
#include "shell/scaffold.h"
#include "theme/app_theme.h"
#include "widgets/form_field.h"
#include "widgets/spinner.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Only marked for translation here, as a static is set before a translator can be installed;
// tr(updateLabel) does the lookup at each use.
const char* const updateLabel = QT_TRANSLATE_NOOP("ResetPassword", "Update Password");
} // namespace

ResetPasswordState::ResetPasswordState(AppContext& context, QString mobile, QString ticket, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_mobile(std::move(mobile))
    , m_ticket(std::move(ticket)) {}

void ResetPasswordState::setBusy(bool busy) {
    m_busy = busy;
    Q_EMIT changed();
}

QCoro::Task<> ResetPasswordState::resetPassword(QString password) {
    // Return still reaches this during a request, since only the button is disabled; the flag
    // stops the second one.
    if (m_busy)
        co_return;
    Messenger& messenger = m_context.messenger();
    // Taken as typed: blanks count towards the length and are sent.
    if (password.size() < minimumLength) {
        messenger.showSnack(tr("Minimum 6 characters required"));
        co_return;
    }

    setBusy(true);
    QPointer self(this);
    const QString changedText = tr("Password changed successfully");
    const bool changed = co_await sendNewPassword(m_context, this, m_mobile, password, changedText, m_ticket);
    if (!self)
        co_return;
    // Comes before the navigation, which can close this page and its state. On failure it makes
    // the button usable again.
    setBusy(false);
    // The login page is the first page: this screen replaced the forgot-password screen on it.
    if (changed)
        m_context.navigator().backToFirst();
}

ResetPassword::ResetPassword(AppContext& context, const QString& mobile, const QString& ticket,
                             QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_state(new ResetPasswordState(context, mobile, ticket, this))
    , m_scaffold(new Scaffold(context, destinations::none,
                              {.text = tr("Reset Password"), .look = Scaffold::TitleLook::Recovery}, this)) {
    setAccessibleName(tr("Reset Password"));

    const QMargins margins(20, 28, 20, 32);
    QVBoxLayout* layout = m_scaffold->body(Scaffold::BodyOptions::centredForm(480, margins));
    layout->setSpacing(space::lgPlus);
    QWidget* form = m_scaffold->bodyWidget();

    m_password = new FormField(tr("New Password"), {}, QStringLiteral("lock"), form);
    m_password->edit()->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_password);

    m_update = new QPushButton(tr(updateLabel), form);
    m_update->setProperty("primary", true);
    m_update->setProperty("tone", QStringLiteral("recovery"));
    m_update->setAccessibleName(m_update->text());
    m_update->setFixedHeight(52);
    m_update->setCursor(Qt::PointingHandCursor);
    // A layout on the button itself puts the spinner in its middle; render() empties the button's
    // text while the spinner shows. The accessible name is set apart from the text and remains.
    auto* spinnerLayout = new QHBoxLayout(m_update);
    m_spinner = new Spinner(m_update, 24, AppTheme::surface);
    spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    layout->addWidget(m_update);
    layout->addStretch();
    m_scaffold->keepCompact();

    connect(m_update, &QPushButton::clicked, this, &ResetPassword::_submit);
    connect(m_password->edit(), &QLineEdit::returnPressed, this, &ResetPassword::_submit);
    connect(m_state, &ResetPasswordState::changed, this, &ResetPassword::render);
    render();
    setFocusProxy(m_password->edit());
}

void ResetPassword::_submit() {
    m_state->resetPassword(m_password->text());
}

void ResetPassword::render() {
    const bool busy = m_state->busy();
    m_update->setEnabled(!busy);
    m_update->setText(busy ? QString() : tr(updateLabel));
    m_spinner->setVisible(busy);
}
