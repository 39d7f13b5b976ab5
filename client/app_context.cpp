/*
 * Builds the program's services around one window and gives that window its own Tab order. On Tab
 * or Shift+Tab the window walks its widget tree afresh into a flat list of stops and moves the
 * focus one place along it. The context creates the services in dependency order, the screens last
 * because they receive the context itself. When the API reports the session over, the context
 * brings back the login page and then shows the message.
 */
#include "app_context.h"

#include "platform/dialogs.h"
#include "platform/otp_sender.h"
#include "platform/pickers.h"
#include "platform/print_service.h"
#include "shell/messenger.h"
#include "shell/navigator.h"
#include "shell/screens.h"

#include <QScrollArea>
#include <QStackedWidget>

#include <algorithm>
#include <climits>

namespace {

// The shown children of `parent` as they read: sorted by their tops, gathered into rows of siblings
// whose heights overlap (by more than a few pixels), each row left to right.
QList<QWidget*> inReadingOrder(const QWidget* parent) {
    constexpr int slack = 4;
    QList<QWidget*> children;
    for (QObject* object : parent->children())
        if (auto* widget = qobject_cast<QWidget*>(object);
            widget && !widget->isWindow() && widget->isVisible())
            children << widget;
    std::stable_sort(children.begin(), children.end(),
                     [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    QList<QWidget*> ordered;
    qsizetype rowStart = 0;
    int rowBottom = INT_MIN;
    const auto closeRow = [&](qsizetype end) {
        std::stable_sort(children.begin() + rowStart, children.begin() + end,
                         [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
        ordered.append(children.mid(rowStart, end - rowStart));
        rowStart = end;
        rowBottom = INT_MIN;
    };
    for (qsizetype i = 0; i < children.size(); ++i) {
        // A row ends where a child starts no more than 4 pixels above its lowest bottom: with a
        // bottom of 39, a top of 34 joins and 35 opens a new row. Testing i > rowStart first keeps
        // the subtraction away from INT_MIN, which would overflow.
        if (i > rowStart && children[i]->y() >= rowBottom - slack)
            closeRow(i);
        rowBottom = std::max(rowBottom, children[i]->geometry().bottom());
    }
    closeRow(children.size());
    return ordered;
}

void collectTabStops(const QWidget* widget, QList<QWidget*>& stops) {
    for (QWidget* child : inReadingOrder(widget)) {
        // A widget with a focus proxy is skipped because focusing it would only focus the proxy.
        if (child->isEnabled() && (child->focusPolicy() & Qt::TabFocus) && !child->focusProxy())
            stops << child;
        collectTabStops(child, stops);
    }
}

} // namespace

AppWindow::AppWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_stack(new QStackedWidget(this)) {
    setWindowTitle(tr("Party Franchise"));
    setMinimumSize(360, 560);
    setCentralWidget(m_stack);
}

bool AppWindow::focusNextPrevChild(bool next) {
    QList<QWidget*> stops;
    collectTabStops(this, stops);
    if (stops.isEmpty())
        return QMainWindow::focusNextPrevChild(next);
    const QWidget* current = focusWidget();
    qsizetype at = -1;
    // Parents precede their children in the list, so the last match is the innermost stop holding
    // the focus, even when the focused widget is no stop itself.
    for (qsizetype i = 0; i < stops.size() && current; ++i)
        if (stops[i] == current || stops[i]->isAncestorOf(current))
            at = i;
    const qsizetype step = next ? 1 : -1;
    // Adding the size keeps the index from going negative: with 5 stops, stepping back from 0
    // gives (0 - 1 + 5) % 5 = 4.
    QWidget* target =
        at < 0 ? (next ? stops.first() : stops.last()) : stops[(at + step + stops.size()) % stops.size()];
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    for (QWidget* up = target->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up))
            area->ensureWidgetVisible(target);
    return true;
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
    m_api->setMediaOrigins(settings.mediaOrigins);
    // The backend refused the session it gave: back to the login page, as Logout does.
    QObject::connect(m_api.get(), &Api::sessionEnded, m_window.get(), [this] {
        m_navigator->clearAndShow(m_screens->login());
        m_messenger->showSnack(Api::sessionEndedText());
    });
    // The mail settings are read again whenever the recovery screen opens: no restart after a change.
    m_otpSender->setSettingsSource([] { return AppSettings::load().smtp; });
}

void AppContext::setClock(std::unique_ptr<Clock> clock) {
    // The assignment below destroys the old clock, so the sender gets the new one first. The clock
    // must not be null.
    m_otpSender->setClock(*clock);
    m_clock = std::move(clock);
}

// Left to reverse declaration order, the screens, navigator and dialogs would be destroyed before
// the window.
AppContext::~AppContext() {
    // Pages go first, while the services they use are still there.
    m_window.reset();
}
