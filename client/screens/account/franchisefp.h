#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class AppContext;
class FormField;
class QLabel;
class QPushButton;
class QTimer;
class QWidget;
class Scaffold;
class Spinner;

// The forgotten password's first step: mail a one-time code to an address the party controls,
// take it back, and hand the typed mobile number on to the reset screen.
class UserfpState : public QObject {
    Q_OBJECT
public:
    static constexpr int resendSeconds = 100;

    explicit UserfpState(AppContext& context, QObject* parent = nullptr);

    bool otpSent() const { return m_otpSent; }
    bool busy() const { return m_busy; }
    // Whole seconds until a resend is offered; 0 once it is.
    int countdown() const { return m_countdown; }

    // Whether the backend mails and checks the code ("recovery/byServer", read at each opening):
    // it then answers a correct code with a reset ticket, which the reset screen sends along.
    bool byServer() const { return m_byServer; }

    // Checks the typed address and number, then has a new code mailed; a failed send changes nothing.
    QCoro::Task<> sendOtp(QString email, QString mobile);
    // On the current code, replaces this screen by the reset screen for the trimmed number.
    QCoro::Task<> verifyOtp(QString mobile, QString code);
    // (Re)starts the resend countdown at 100 seconds.
    void startTimer();

Q_SIGNALS:
    void changed();

private:
    void tick();
    void setBusy(bool busy);
    // Nothing once the code is on its way, else what to tell the user.
    QCoro::Task<std::optional<QString>> mailCode(QString email, QString mobile);
    // Nothing for a wrong code, else the backend's reset ticket (empty when the code was mailed from
    // here and compared here).
    QCoro::Task<std::optional<QString>> checkCode(QString mobile, QString code);

    AppContext& m_context;
    const bool m_byServer;
    bool m_otpSent = false;
    bool m_busy = false;
    int m_countdown = resendSeconds;
    // The countdown is read off the monotonic clock at each tick, so a late tick never makes it run
    // slow and setting the computer's clock does not move it.
    qint64 m_countdownStartMs = 0;
    QTimer* m_timer = nullptr;
};

// "Forgot Password?" (from the login page): e-mails the one-time code; ResetPassword then sets the password.
class FranchiseFP : public QWidget {
    Q_OBJECT
public:
    explicit FranchiseFP(AppContext& context, QWidget* parent = nullptr);

    UserfpState& state() { return *m_state; }

private:
    QWidget* _buildCard();
    void _submit();
    void _resend();
    void render();

    AppContext& m_context;
    UserfpState* m_state;
    Scaffold* m_scaffold;
    FormField* m_email = nullptr;
    FormField* m_mobile = nullptr;
    FormField* m_otp = nullptr;
    QWidget* m_resendRow = nullptr;
    QLabel* m_countdownText = nullptr;
    QLabel* m_resendQuestion = nullptr;
    QPushButton* m_resend = nullptr;
    QPushButton* m_main = nullptr;
    Spinner* m_mainSpinner = nullptr;
};
