#include "screens/account/login.h"

#include "app_context.h"
#include "core/log.h"
#include "platform/dialogs.h"
#include "requests/account_requests.h"
#include "shell/destinations.h"
#include "shell/language_dialog.h"
#include "shell/messenger.h"
#include "shell/navigator.h"
#include "shell/screens.h"
#include "theme/app_theme.h"
#include "widgets/form_field.h"
#include "widgets/spinner.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Translated by LoginState's tr(), so the context here must remain LoginState.
const char* const invalidCredentials = QT_TRANSLATE_NOOP("LoginState", "Invalid credentials");
const QColor& formBackground = AppTheme::formPage;

// A free function has no tr() of its own, so it names the Login context explicitly. The label
// belongs to the given parent.
QLabel* logoImage(int size, QWidget* parent) {
    auto* logo = new QLabel(parent);
    logo->setPixmap(AppTheme::logo(size));
    logo->setAlignment(Qt::AlignCenter);
    logo->setAccessibleName(QCoreApplication::translate("Login", "Kivora Party logo"));
    return logo;
}
} // namespace

LoginState::LoginState(AppContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context) {}

// Works on its arguments alone. The else-if chains give a field at most one message, while both
// fields are checked in one pass: 7 digits with a 5-character password yield two entries, an empty
// result means the form may be sent.
FormErrors LoginState::validate(const QString& mobile, const QString& password) {
    FormErrors errors;
    if (mobile.isEmpty())
        errors.insert(loginField::mobile, tr("Please enter mobile number"));
    else if (mobile.size() != 10)
        errors.insert(loginField::mobile, tr("Enter valid 10-digit mobile number"));
    if (password.isEmpty())
        errors.insert(loginField::password, tr("Please enter password"));
    else if (password.size() < 6)
        errors.insert(loginField::password, tr("Password must be at least 6 characters"));
    return errors;
}

// Flips the flag instead of reading the field, so it relies on one signal per click; render() then
// writes the result back to the field.
void LoginState::togglePasswordHidden() {
    m_passwordHidden = !m_passwordHidden;
    Q_EMIT changed();
}

void LoginState::setBusy(bool busy) {
    m_busy = busy;
    Q_EMIT changed();
}

QCoro::Task<> LoginState::_login(QString mobile, QString password) {
    if (m_busy)
        co_return;
    m_errors = validate(mobile, password);
    Q_EMIT changed();
    if (!m_errors.isEmpty())
        co_return;

    setBusy(true);
    mobile = mobile.trimmed();
    password = password.trimmed();
    QPointer self(this);
    const ApiReply reply = co_await requests::account::login(m_context.api(), mobile, password);
    if (!self)
        co_return;

    Messenger& messenger = m_context.messenger();
    if (reply.failed()) {
        messenger.showSnack(tr("Error: %1").arg(reply.error));
    } else if (reply.success()) {
        const Json& data = json::at(reply.json, "data");
        const QString role = json::text(json::at(data, "role"));
        SessionStore& session = m_context.session();
        session.write(SessionStore::partyIdKey, json::text(json::at(data, "id")));
        session.write(QStringLiteral("role"), role);
        session.write(QStringLiteral("mobile"), json::text(json::at(data, "mobile")));
        session.write(QStringLiteral("name"), json::text(json::at(data, "name")));
        logLine(QStringLiteral("ROLE => ") + role);
        if (role == QStringLiteral("franchise")) {
            // A backend that checks who is asking gives a token here; one that speaks only the plain
            // contract gives none, and nothing is sent.
            m_context.api().setSessionToken(json::text(json::at(reply.json, "token")));
            // Replaced, not pushed: Back from the dashboard must not return to the login page.
            m_context.navigator().replace(m_context.screens().destination(destinations::dashboard));
        } else {
            messenger.showSnack(reply.message(tr(invalidCredentials)));
        }
    } else {
        messenger.showSnack(reply.message(tr(invalidCredentials)));
    }
    if (self)
        setBusy(false);
}

Login::Login(AppContext& context, QWidget* parent)
    : ResponsivePage(parent)
    , m_context(context)
    , m_state(new LoginState(context, this)) {
    // The login page shows at start, at Logout and when the backend ends the session: whatever
    // session there was ends here.
    context.api().forgetSession();
    setAccessibleName(tr("Login"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(space::none);
    m_brandPane = _buildBrandPane();

    auto* formPane = new QWidget(this);
    formPane->setAutoFillBackground(true);
    QPalette palette = formPane->palette();
    palette.setColor(QPalette::Window, formBackground);
    formPane->setPalette(palette);
    auto* paneLayout = new QVBoxLayout(formPane);
    paneLayout->setContentsMargins(QMargins());
    auto* scroll = new QScrollArea(formPane);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The form's fields scroll it into view as they take the focus; a stop of its own would be a
    // nameless one between the language link and the mobile field.
    scroll->setFocusPolicy(Qt::NoFocus);
    // Taken in while still empty: a scroll area sizes a new widget to its size hint at once, and for
    // the finished form that is every text laid out a first time that the first paint redoes anyway.
    auto* centre = new QWidget(scroll);
    scroll->setWidget(centre);
    auto* centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(space::xxl, space::huge, space::xxl, space::huge);
    centreLayout->addStretch();
    QWidget* form = _buildForm();
    form->setMaximumWidth(450);
    auto* row = new QHBoxLayout;
    row->addStretch(0);
    row->addWidget(form, 1);
    row->addStretch(0);
    centreLayout->addLayout(row);
    centreLayout->addStretch();
    paneLayout->addWidget(scroll);

    layout->addWidget(m_brandPane, 5);
    layout->addWidget(formPane, 4);

    connect(m_state, &LoginState::changed, this, &Login::render);
    render();
    setFocusProxy(m_mobile->edit());
}

QWidget* Login::_buildBrandPane() {
    auto* pane = new QWidget(this);
    pane->setAutoFillBackground(true);
    QPalette palette = pane->palette();
    palette.setColor(QPalette::Window, AppTheme::recovery);
    pane->setPalette(palette);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(space::pane, space::pane, space::pane, space::pane);
    layout->setSpacing(space::lgPlus);
    layout->addStretch();
    auto* box = new QFrame(pane);
    box->setObjectName(QStringLiteral("logoBox"));
    AppTheme::setRole(box, AppTheme::Role::logoBox);
    box->setFixedSize(150, 150);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(logoImage(110, box));
    layout->addWidget(box, 0, Qt::AlignHCenter);
    auto* title = new QLabel(tr("Kivora Party"), pane);
    QFont titleFont = AppTheme::font(TextSize::brandName, QFont::Bold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    title->setFont(titleFont);
    title->setProperty("role", QStringLiteral("onBrand"));
    title->setAlignment(Qt::AlignCenter);
    auto* line = new QLabel(tr("Manage your business with ease"), pane);
    line->setFont(AppTheme::font(TextSize::lead));
    line->setProperty("role", QStringLiteral("onBrandSoft"));
    line->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addWidget(line);
    layout->addStretch();
    return pane;
}

QWidget* Login::_buildForm() {
    auto* form = new QWidget(this);
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(space::lg);

    m_logoCircle = new QFrame(form);
    m_logoCircle->setObjectName(QStringLiteral("logoCircle"));
    AppTheme::setRole(m_logoCircle, AppTheme::Role::logoCircle);
    m_logoCircle->setFixedSize(110, 110);
    auto* circleLayout = new QVBoxLayout(m_logoCircle);
    circleLayout->addWidget(logoImage(80, m_logoCircle));
    layout->addWidget(m_logoCircle, 0, Qt::AlignHCenter);

    auto* heading = new QLabel(tr("Welcome Back 👋"), form);
    heading->setFont(AppTheme::font(TextSize::displayLarge, QFont::Bold));
    AppTheme::markEmoji(heading);
    heading->setProperty("role", QStringLiteral("recoveryHeading"));
    auto* subline = new QLabel(tr("Login to your franchise account"), form);
    subline->setProperty("role", QStringLiteral("muted"));
    layout->addWidget(heading);
    layout->addWidget(subline);
    layout->addSpacing(8);

    m_mobile = new FormField(tr("Mobile Number"), tr("Enter 10 digit number"), QStringLiteral("phone"), form);
    m_mobile->edit()->setMaxLength(10);
    m_mobile->edit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), m_mobile->edit()));
    m_mobile->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    layout->addWidget(m_mobile);

    m_password = new FormField(tr("Password"), tr("Enter your password"), QStringLiteral("lock"), form);
    m_password->setPassword(FormField::Eye::CrossedWhileHidden);
    connect(m_password, &FormField::passwordShownChanged, m_state, &LoginState::togglePasswordHidden);
    layout->addWidget(m_password);
    m_fields.add(loginField::mobile, m_mobile);
    m_fields.add(loginField::password, m_password);

    auto* forgot = new QPushButton(tr("Forgot Password?"), form);
    forgot->setProperty("link", true);
    forgot->setAccessibleName(forgot->text());
    forgot->setCursor(Qt::PointingHandCursor);
    connect(forgot, &QPushButton::clicked, this,
            [this] { m_context.navigator().push(m_context.screens().forgotPassword()); });
    layout->addWidget(forgot, 0, Qt::AlignRight);

    m_loginButton = new QPushButton(tr("Login"), form);
    m_loginButton->setProperty("primary", true);
    m_loginButton->setFixedHeight(56);
    m_loginButton->setAccessibleName(m_loginButton->text());
    m_loginButton->setCursor(Qt::PointingHandCursor);
    connect(m_loginButton, &QPushButton::clicked, this, &Login::submit);
    m_busyIndicator = new QWidget(form);
    m_busyIndicator->setFixedHeight(56);
    auto* busyLayout = new QHBoxLayout(m_busyIndicator);
    busyLayout->addWidget(new Spinner(m_busyIndicator), 0, Qt::AlignCenter);
    layout->addWidget(m_loginButton);
    layout->addWidget(m_busyIndicator);

    auto* registerRow = new QHBoxLayout;
    registerRow->addStretch();
    registerRow->addWidget(new QLabel(tr("Don't have an account? "), form));
    auto* registerLink = new QPushButton(tr("Register Now"), form);
    registerLink->setProperty("link", true);
    registerLink->setProperty("tone", QStringLiteral("alert"));
    registerLink->setAccessibleName(registerLink->text());
    registerLink->setCursor(Qt::PointingHandCursor);
    connect(registerLink, &QPushButton::clicked, this,
            [this] { m_context.navigator().push(m_context.screens().registration()); });
    registerRow->addWidget(registerLink);
    registerRow->addStretch();
    layout->addLayout(registerRow);

    // Before anyone logs in, the language can be chosen here; afterwards from the dashboard's menu.
    auto* languageLink = new QPushButton(tr("Language"), form);
    languageLink->setProperty("link", true);
    languageLink->setAccessibleName(languageLink->text());
    languageLink->setCursor(Qt::PointingHandCursor);
    connect(languageLink, &QPushButton::clicked, this,
            [this] { m_context.dialogs().ask(languageDialog(m_context)); });
    layout->addWidget(languageLink, 0, Qt::AlignHCenter);

    // Enter in either field submits, as the Login button does.
    connect(m_mobile->edit(), &QLineEdit::returnPressed, this, &Login::submit);
    connect(m_password->edit(), &QLineEdit::returnPressed, this, &Login::submit);
    return form;
}

// The returned task is dropped; the QCoro coroutine runs on by itself and reports back through
// changed.
void Login::submit() {
    m_state->_login(m_mobile->text(), m_password->text());
}

void Login::render() {
    m_fields.showErrors(m_state->errors());
    // The state keeps "hidden" and the field expects "shown", hence the negation.
    m_password->setPasswordShown(!m_state->passwordHidden());
    const bool busy = m_state->busy();
    const bool hadFocus = m_loginButton->hasFocus();
    m_loginButton->setVisible(!busy);
    m_busyIndicator->setVisible(busy);
    if (!busy && hadFocus)
        m_loginButton->setFocus();
}

// Keeps one logo on view: Desktop shows the brand pane with its own, other widths the circle above
// the form. Both pointers must be set, so it may not run before the constructor has built them.
void Login::applyWidthClass(WidthClass widthClass) {
    const bool wideLayout = widthClass == WidthClass::Desktop;
    m_brandPane->setVisible(wideLayout);
    m_logoCircle->setVisible(!wideLayout);
}
