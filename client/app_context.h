#pragma once

#include "api.h"
#include "core/clock.h"
#include "core/session_store.h"
#include "core/settings.h"
#include "party_status.h"

#include <QMainWindow>

#include <memory>

class Dialogs;
class Messenger;
class Navigator;
class OtpSender;
class Pickers;
class PrintService;
class QStackedWidget;
class Screens;

// The one window: the navigation stack's pages fill it; messages float over it. A main window, so
// assistive technology announces it as a window rather than as an anonymous filler.
class AppWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit AppWindow(QWidget* parent = nullptr);
    QStackedWidget& stack() const { return *m_stack; }

protected:
    // Tab and Shift+Tab go through the window in reading order, whatever order its widgets were made
    // or moved in: rows top to bottom, each row left to right, a group (a card, a column) read whole
    // before the one beside it. Every visible, enabled control that takes the focus by Tab is on the way.
    bool focusNextPrevChild(bool next) override;

private:
    QStackedWidget* m_stack;
};

// The services every screen is given. Production and tests wire the same real ones; tests replace
// the clock and answer dialogs and pickers through their hooks.
class AppContext {
public:
    explicit AppContext(const AppSettings& settings);
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    AppWindow& window() const { return *m_window; }
    Api& api() const { return *m_api; }
    SessionStore& session() { return m_session; }
    Navigator& navigator() const { return *m_navigator; }
    Messenger& messenger() const { return *m_messenger; }
    Dialogs& dialogs() const { return *m_dialogs; }
    Pickers& pickers() const { return *m_pickers; }
    PrintService& printService() const { return *m_printService; }
    Clock& clock() const { return *m_clock; }
    OtpSender& otpSender() const { return *m_otpSender; }
    PartyStatus& partyStatus() const { return *m_partyStatus; }
    // The only way a screen reaches another: it asks for the page and hands it to the navigator.
    Screens& screens() const { return *m_screens; }
    const AppSettings& settings() const { return m_settings; }

    void setClock(std::unique_ptr<Clock> clock);

private:
    AppSettings m_settings;
    SessionStore m_session;
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<OtpSender> m_otpSender;
    // Declared before the window so it outlives every page: a page's late answer is then
    // cancelled and dropped, never delivered to freed memory.
    std::unique_ptr<Api> m_api;
    std::unique_ptr<PartyStatus> m_partyStatus;
    std::unique_ptr<AppWindow> m_window;
    std::unique_ptr<Messenger> m_messenger;
    std::unique_ptr<Dialogs> m_dialogs;
    std::unique_ptr<Pickers> m_pickers;
    std::unique_ptr<PrintService> m_printService;
    std::unique_ptr<Navigator> m_navigator;
    std::unique_ptr<Screens> m_screens;
};
