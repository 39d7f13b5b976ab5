#include "screens/account/forgot_password.h"

#include "app_context.h"
#include "screens/account/new_password.h"
#include "shell/destinations.h"
#include "shell/messenger.h"
#include "shell/navigator.h"
#include "shell/scaffold.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/form_field.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Marked for translation here and translated at the point of use; the context must match the class
// whose tr() looks it up, ForgotPassword.
const char* const changeLabel = QT_TRANSLATE_NOOP("ForgotPassword", "Change Password");
} // namespace

ForgotPasswordState::ForgotPasswordState(AppContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context) {}

void ForgotPasswordState::loadMobile() {
    m_mobile = m_context.session().readOr(QStringLiteral("mobile"), {});
    Q_EMIT changed();
}

void ForgotPasswordState::toggleNewPassword() {
    m_newShown = !m_newShown;
    Q_EMIT changed();
}

void ForgotPasswordState::toggleConfirm() {
    m_confirmShown = !m_confirmShown;
    Q_EMIT changed();
}

// Taken by value so the texts live in the coroutine frame across the await. Trimming comes first,
// so a field of blanks counts as empty and a trailing space does not cause a mismatch.
QCoro::Task<> ForgotPasswordState::changePassword(QString mobile, QString password, QString confirm) {
    mobile = mobile.trimmed();
    password = password.trimmed();
    confirm = confirm.trimmed();
    Messenger& messenger = m_context.messenger();
    if (mobile.isEmpty() || password.isEmpty() || confirm.isEmpty()) {
        messenger.showSnack(tr("All fields are required"));
        co_return;
    }
    if (password != confirm) {
        messenger.showSnack(tr("Passwords do not match"));
        co_return;
    }

    // The user may leave the page while the request runs, which destroys this object with its
    // parent; the pointer is then null and no member may be touched.
    QPointer self(this);
    const QString updated = tr("Password Updated Successfully");
    const bool changed = co_await sendNewPassword(m_context, this, mobile, password, updated);
    if (!self)
        co_return;
    // Last statement on purpose of lifetime: the slot may pop the page that owns this object. On
    // false the page stays open with the typed texts.
    if (changed)
        Q_EMIT finished();
}

ForgotPassword::ForgotPassword(AppContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_state(new ForgotPasswordState(context, this))
    , m_scaffold(new Scaffold(context, destinations::none,
                              {.text = tr(changeLabel), .look = Scaffold::TitleLook::Rounded}, this)) {
    setAccessibleName(tr(changeLabel));

    const QMargins margins(20, 28, 20, 32);
    QVBoxLayout* layout = m_scaffold->body(Scaffold::BodyOptions::centredForm(520, margins));
    layout->setSpacing(space::lg);
    QWidget* form = m_scaffold->bodyWidget();

    m_mobile = new FormField(tr("Mobile Number"), tr("Your Mobile Number"), {}, form);
    m_mobile->edit()->setReadOnly(true);
    QAction* lock = m_mobile->edit()->addAction(icons::icon(QStringLiteral("lock"), AppTheme::muted),
                                                QLineEdit::TrailingPosition);
    lock->setText(tr("Read only"));
    lock->setEnabled(false);
    m_password = new FormField(tr("New Password"), tr("Enter new password"), {}, form);
    m_confirm = new FormField(tr("Confirm Password"), tr("Re-enter new password"), {}, form);
    m_password->setPassword();
    m_confirm->setPassword();
    for (FormField* field : {m_mobile, m_password, m_confirm})
        layout->addWidget(field);

    layout->addSpacing(6);
    m_change = new QPushButton(tr(changeLabel), form);
    m_change->setProperty("primary", true);
    m_change->setAccessibleName(m_change->text());
    m_change->setFixedHeight(52);
    m_change->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_change);
    layout->addStretch();
    m_scaffold->keepCompact();

    connect(m_password, &FormField::passwordShownChanged, m_state, &ForgotPasswordState::toggleNewPassword);
    connect(m_confirm, &FormField::passwordShownChanged, m_state, &ForgotPasswordState::toggleConfirm);
    connect(m_change, &QPushButton::clicked, this, &ForgotPassword::_submit);
    connect(m_password->edit(), &QLineEdit::returnPressed, this, &ForgotPassword::_submit);
    connect(m_confirm->edit(), &QLineEdit::returnPressed, this, &ForgotPassword::_submit);
    connect(m_state, &ForgotPasswordState::changed, this, &ForgotPassword::render);
    connect(m_state, &ForgotPasswordState::finished, this, &ForgotPassword::close);
    m_state->loadMobile();
    render();
    setFocusProxy(m_password->edit());
}

// The returned task is dropped; a QCoro task starts at once and runs on without its handle.
void ForgotPassword::_submit() {
    m_state->changePassword(m_mobile->text(), m_password->text(), m_confirm->text());
}

void ForgotPassword::render() {
    if (m_mobile->text() != m_state->mobile())
        m_mobile->edit()->setText(m_state->mobile());
    m_password->setPasswordShown(m_state->newPasswordShown());
    m_confirm->setPasswordShown(m_state->confirmShown());
}

// Hides QWidget::close(). If another page was opened on top meanwhile, a pop would remove that
// one, hence the test.
void ForgotPassword::close() {
    Navigator& navigator = m_context.navigator();
    if (navigator.top() == this)
        navigator.pop();
}
