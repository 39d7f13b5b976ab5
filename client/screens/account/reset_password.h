#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <QCoroTask>

class AppContext;
class FormField;
class QPushButton;
class Scaffold;
class Spinner;

// The end of a recovery: one new password for the mobile number the e-mailed code was asked for,
// with the reset ticket the backend gave for the code when it checked it (a secret, kept here only).
class ResetPasswordState : public QObject {
    Q_OBJECT
public:
    static constexpr int minimumLength = 6;

    ResetPasswordState(AppContext& context, QString mobile, QString ticket, QObject* parent = nullptr);

    const QString& mobile() const { return m_mobile; }
    bool busy() const { return m_busy; }

    // Sends the password as typed; on success goes back to the first page, the login.
    QCoro::Task<> resetPassword(QString password);

Q_SIGNALS:
    void changed();

private:
    void setBusy(bool busy);

    AppContext& m_context;
    const QString m_mobile;
    const QString m_ticket;
    bool m_busy = false;
};

class ResetPassword : public QWidget {
    Q_OBJECT
public:
    ResetPassword(AppContext& context, const QString& mobile, const QString& ticket = {},
                  QWidget* parent = nullptr);

    ResetPasswordState& state() { return *m_state; }

private:
    void _submit();
    void render();

    AppContext& m_context;
    ResetPasswordState* m_state;
    Scaffold* m_scaffold;
    FormField* m_password = nullptr;
    QPushButton* m_update = nullptr;
    Spinner* m_spinner = nullptr;
};
