#include "app_context.h"

#include "platform/dialogs.h"
#include "platform/otp_sender.h"
#include "platform/pickers.h"
#include "platform/print_service.h"
#include "shell/messenger.h"
#include "shell/navigator.h"
#include "shell/screens.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QStackedWidget>

namespace {

// Esc belongs to an open popup (a menu, a drop-down list): while one is open the window's Esc does not
// fire, so the key closes the popup and nothing else, however the key reached the program.
class PopupKeepsEscape : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride && QApplication::activePopupWidget() &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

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
    auto* back = new QShortcut(QKeySequence(Qt::Key_Escape), m_window.get());
    back->setContext(Qt::WindowShortcut);
    QObject::connect(back, &QShortcut::activated, m_navigator.get(), &Navigator::goBack);
    QCoreApplication::instance()->installEventFilter(new PopupKeepsEscape(m_window.get()));
    auto* reload = new QShortcut(QKeySequence(QKeySequence::Refresh), m_window.get());
    reload->setContext(Qt::WindowShortcut);
    QObject::connect(reload, &QShortcut::activated, m_navigator.get(), &Navigator::refreshTop);
    // The page actions' keys, also held here at the window for the page on top (see F5 above).
    for (const QKeySequence& key : {QKeySequence(Qt::CTRL | Qt::Key_E), QKeySequence(QKeySequence::Print)}) {
        auto* shortcut = new QShortcut(key, m_window.get());
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, m_navigator.get(),
                         [navigator = m_navigator.get(), key] { navigator->triggerTop(key); });
    }
}

void AppContext::setClock(std::unique_ptr<Clock> clock) {
    m_otpSender->setClock(*clock);
    m_clock = std::move(clock);
}

AppContext::~AppContext() {
    // Pages go first, while the services they use are still there.
    m_window.reset();
}
