#include "app_context.h"

#include "platform/dialogs.h"
#include "platform/otp_sender.h"
#include "platform/pickers.h"
#include "platform/print_service.h"
#include "shell/messenger.h"
#include "shell/navigator.h"
#include "shell/screens.h"

#include <QStackedWidget>

AppWindow::AppWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_stack(new QStackedWidget(this)) {
    setWindowTitle(tr("Party Franchise"));
    setMinimumSize(360, 560);
    setCentralWidget(m_stack);
}

AppContext::AppContext(const AppSettings& settings)
    : m_settings(settings)
    , m_clock(std::make_unique<Clock>())
    , m_otpSender(std::make_unique<OtpSender>(settings.smtp, *m_clock))
    , m_api(std::make_unique<Api>(settings.baseUrl))
    , m_partyStatus(std::make_unique<PartyStatus>(*m_api, m_session))
    , m_window(std::make_unique<AppWindow>())
    , m_messenger(std::make_unique<Messenger>(*m_window))
    , m_dialogs(std::make_unique<Dialogs>(*m_window))
    , m_pickers(std::make_unique<Pickers>(*m_window))
    , m_printService(std::make_unique<PrintService>(*m_window))
    , m_navigator(std::make_unique<Navigator>(m_window->stack(), *m_messenger))
    , m_screens(std::make_unique<Screens>(*this)) {
    m_api->setTimeout(std::chrono::seconds(settings.timeoutSeconds));
    // The mail settings are read again whenever the recovery screen opens: no restart after a change.
    m_otpSender->setSettingsSource([] { return AppSettings::load().smtp; });
}

void AppContext::setClock(std::unique_ptr<Clock> clock) {
    m_otpSender->setClock(*clock);
    m_clock = std::move(clock);
}

AppContext::~AppContext() {
    // Pages go first, while the services they use are still there.
    m_window.reset();
}
