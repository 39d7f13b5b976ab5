#include "screens/account/franchisefp.h"

#include "app_context.h"
#include "platform/otp_sender.h"
#include "requests/account_requests.h"
#include "shell/destinations.h"
#include "shell/messenger.h"
#include "shell/navigator.h"
#include "shell/scaffold.h"
#include "shell/screens.h"
#include "theme/app_theme.h"
#include "widgets/card.h"
#include "widgets/form_field.h"
#include "widgets/spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Kept untranslated because render() picks one of the two and passes it to tr(); the context named
// here has to stay that of FranchiseFP.
const char* const sendLabel = QT_TRANSLATE_NOOP("FranchiseFP", "Send OTP");
const char* const verifyLabel = QT_TRANSLATE_NOOP("FranchiseFP", "Verify OTP");
} // namespace

UserfpState::UserfpState(AppContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_byServer(AppSettings::load().recoveryByServer) {
    // A mail server, user or sender changed since the last visit counts from this visit on.
    if (!m_byServer)
        m_context.otpSender().reloadSettings();
}

QCoro::Task<std::optional<QString>> UserfpState::mailCode(QString email, QString mobile) {
    std::optional<QString> failed = tr("Failed to send OTP");
    if (!m_byServer) {
        const bool sent = co_await m_context.otpSender().sendOtp(email);
        if (sent)
            failed.reset();
        co_return failed;
    }
    // The backend mails the code only to the address it has on record for the number, and answers
    // the same either way. Too many sends (429) are refused with its message.
    const ApiReply reply = co_await requests::account::sendResetCode(m_context.api(), mobile, email);
    if (reply.success() && reply.status != 429)
        failed.reset();
    else if (!reply.failed())
        failed = reply.message(*failed);
    co_return failed;
}

QCoro::Task<std::optional<QString>> UserfpState::checkCode(QString mobile, QString code) {
    std::optional<QString> ticket;
    if (!m_byServer) {
        if (m_context.otpSender().verifyOtp(code))
            ticket = QString();
        co_return ticket;
    }
    const ApiReply reply = co_await requests::account::checkResetCode(m_context.api(), mobile, code);
    const Json& given = json::at(reply.json, "ticket");
    if (reply.success() && given.is_string() && !given.get_ref<const std::string&>().empty())
        ticket = QString::fromStdString(given.get<std::string>());
    co_return ticket;
}

void UserfpState::setBusy(bool busy) {
    m_busy = busy;
    Q_EMIT changed();
}

QCoro::Task<> UserfpState::sendOtp(QString email, QString mobile) {
    if (m_busy)
        co_return;
    email = email.trimmed();
    mobile = mobile.trimmed();
    Messenger& messenger = m_context.messenger();
    if (email.isEmpty()) {
        messenger.showSnack(tr("Enter email"));
        co_return;
    }
    // Only the length counts here; the reset endpoint is the one that knows the number.
    if (mobile.size() < 10) {
        messenger.showSnack(tr("Enter valid mobile number"));
        co_return;
    }

    setBusy(true);
    QPointer self(this);
    const std::optional<QString> refusal = co_await mailCode(email, mobile);
    if (!self)
        co_return;
    m_busy = false;
    if (!refusal) {
        m_otpSent = true;
        startTimer();
        messenger.showSnack(tr("OTP sent to %1").arg(email));
    } else {
        // The code-sent flag and the countdown stay as they were, so a failed resend can be retried.
        messenger.showSnack(*refusal);
    }
    Q_EMIT changed();
}

QCoro::Task<> UserfpState::verifyOtp(QString mobile, QString code) {
    if (m_busy)
        co_return;
    const QString typed = code.trimmed();
    if (typed.isEmpty()) {
        m_context.messenger().showSnack(tr("Enter OTP"));
        co_return;
    }
    mobile = mobile.trimmed();
    setBusy(true);
    QPointer self(this);
    const std::optional<QString> ticket = co_await checkCode(mobile, typed);
    if (!self)
        co_return;
    setBusy(false);
    if (!ticket) {
        m_context.messenger().showSnack(tr("Invalid or expired OTP"));
        co_return;
    }
    // Replaced, not pushed: Back from the reset screen returns to the login page.
    m_context.navigator().replace(m_context.screens().resetPassword(mobile, *ticket));
}

void UserfpState::startTimer() {
    m_countdown = resendSeconds;
    m_countdownStartMs = m_context.clock().monotonicMs();
    // Created and connected once, then reused; a new connection per resend would run tick()
    // several times a second.
    if (!m_timer) {
        m_timer = new QTimer(this);
        // A coarse timer may fire a few per cent early or late; a precise one keeps each tick near its
        // second, so every number shows for about one second.
        m_timer->setTimerType(Qt::PreciseTimer);
        m_timer->setInterval(1000);
        connect(m_timer, &QTimer::timeout, this, &UserfpState::tick);
    }
    // Calling start() on a running QTimer restarts its interval, so the first tick comes a full
    // second after the new start time.
    m_timer->start();
    Q_EMIT changed();
}

void UserfpState::tick() {
    // Rounded to the nearest second: a tick a little early still counts its second, and 0 comes at
    // 100 s, not a second later.
    const qint64 elapsedMs = m_context.clock().monotonicMs() - m_countdownStartMs;
    // Adding 500 before the integer division does the rounding: 999 ms gives 1499 / 1000 = 1, so
    // 99 is shown, and a late tick at 2600 ms gives 3, so 97.
    const qint64 elapsed = (elapsedMs + 500) / 1000;
    // The clamp covers a long gap between ticks: at 130 s the difference is -30 and becomes 0. The
    // explicit qint64 is needed because the arguments mix int and qint64.
    m_countdown = int(std::clamp<qint64>(resendSeconds - elapsed, 0, resendSeconds));
    if (m_countdown == 0)
        m_timer->stop();
    Q_EMIT changed();
}

FranchiseFP::FranchiseFP(AppContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_state(new UserfpState(context, this))
    , m_scaffold(new Scaffold(context, destinations::none,
                              {.text = tr("Forgot Password"), .look = Scaffold::TitleLook::Recovery}, this)) {
    setAccessibleName(tr("Forgot Password"));
    m_scaffold->setBackground(AppTheme::pageGrey);

    const QMargins margins(16, 32, 16, 32);
    QVBoxLayout* layout = m_scaffold->body(Scaffold::BodyOptions::centredForm(400, margins));
    layout->addWidget(_buildCard());
    layout->addStretch();
    m_scaffold->keepCompact();

    connect(m_state, &UserfpState::changed, this, &FranchiseFP::render);
    render();
    setFocusProxy(m_email->edit());
}

QWidget* FranchiseFP::_buildCard() {
    auto* card = new Card(this);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(space::xxl, space::xxl, space::xxl, space::xxl);
    layout->setSpacing(space::mdPlus);

    auto* heading = new QLabel(tr("Email & Mobile Verification"), card);
    heading->setFont(AppTheme::font(TextSize::titleLarge, QFont::Bold));
    heading->setWordWrap(true);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);

    m_email = new FormField(tr("Enter Email"), {}, QStringLiteral("email"), card);
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_mobile = new FormField(tr("Enter Registered Mobile Number"), {}, QStringLiteral("phone"), card);
    m_mobile->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_otp = new FormField(tr("Enter OTP"), {}, QStringLiteral("pin"), card);
    m_otp->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    layout->addWidget(m_email);
    layout->addWidget(m_mobile);
    layout->addWidget(m_otp);

    m_resendRow = new QWidget(card);
    auto* resendLayout = new QHBoxLayout(m_resendRow);
    resendLayout->setContentsMargins(QMargins());
    m_countdownText = new QLabel(m_resendRow);
    m_countdownText->setProperty("role", QStringLiteral("muted"));
    m_resendQuestion = new QLabel(tr("Didn't receive OTP?"), m_resendRow);
    m_resendQuestion->setProperty("role", QStringLiteral("muted"));
    m_resendQuestion->setAccessibleName(m_resendQuestion->text());
    m_resend = new QPushButton(tr("Resend OTP"), m_resendRow);
    m_resend->setProperty("link", true);
    m_resend->setAccessibleName(m_resend->text());
    m_resend->setCursor(Qt::PointingHandCursor);
    resendLayout->addWidget(m_countdownText);
    resendLayout->addWidget(m_resendQuestion);
    resendLayout->addStretch();
    resendLayout->addWidget(m_resend);
    layout->addWidget(m_resendRow);

    layout->addSpacing(4);
    m_main = new QPushButton(tr(sendLabel), card);
    m_main->setProperty("primary", true);
    m_main->setProperty("tone", QStringLiteral("recovery"));
    m_main->setFixedHeight(52);
    m_main->setCursor(Qt::PointingHandCursor);
    auto* spinnerLayout = new QHBoxLayout(m_main);
    m_mainSpinner = new Spinner(m_main, 24, AppTheme::surface);
    spinnerLayout->addWidget(m_mainSpinner, 0, Qt::AlignCenter);
    layout->addWidget(m_main);

    connect(m_main, &QPushButton::clicked, this, &FranchiseFP::_submit);
    connect(m_resend, &QPushButton::clicked, this, &FranchiseFP::_resend);
    for (FormField* field : {m_email, m_mobile, m_otp})
        connect(field->edit(), &QLineEdit::returnPressed, this, &FranchiseFP::_submit);
    return card;
}

// The code-sent flag is not set back to false, so after one successful send this path verifies,
// and a further mail goes through _resend().
void FranchiseFP::_submit() {
    if (m_state->otpSent())
        m_state->verifyOtp(m_mobile->text(), m_otp->text());
    else
        m_state->sendOtp(m_email->text(), m_mobile->text());
}

void FranchiseFP::_resend() {
    m_state->sendOtp(m_email->text(), m_mobile->text());
}

// Safe to repeat, as it derives the widgets' look from the state alone. Before the first send the
// countdown already stands at 100, but its row is hidden.
void FranchiseFP::render() {
    const bool sent = m_state->otpSent();
    const bool busy = m_state->busy();
    const int countdown = m_state->countdown();
    m_otp->setVisible(sent);
    m_resendRow->setVisible(sent);
    const QString countdownText = tr("Resend in %1 sec").arg(countdown);
    m_countdownText->setText(countdownText);
    m_countdownText->setAccessibleName(countdownText);
    m_countdownText->setVisible(countdown > 0);
    m_resendQuestion->setVisible(countdown == 0);
    m_resend->setVisible(countdown == 0);
    m_resend->setEnabled(!busy);

    const QString label = tr(sent ? verifyLabel : sendLabel);
    // The empty text makes room for the spinner, while the accessible name keeps telling a screen
    // reader which action the button stands for.
    m_main->setText(busy ? QString() : label);
    m_main->setAccessibleName(label);
    m_main->setEnabled(!busy);
    m_mainSpinner->setVisible(busy);
}
