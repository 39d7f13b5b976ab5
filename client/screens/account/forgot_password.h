#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <QCoroTask>

class AppContext;
class FormField;
class QAction;
class QPushButton;
class Scaffold;

// "Change Password": a logged-in party sets a new password for its own mobile number.
class ForgotPasswordState : public QObject {
    Q_OBJECT
public:
    explicit ForgotPasswordState(AppContext& context, QObject* parent = nullptr);

    const QString& mobile() const { return m_mobile; }
    bool newPasswordShown() const { return m_newShown; }
    bool confirmShown() const { return m_confirmShown; }

    // The party's number from the session store, empty when it holds none.
    void loadMobile();
    void toggleNewPassword();
    void toggleConfirm();
    // Trims all three, checks them and sends; on success asks the page to close.
    QCoro::Task<> changePassword(QString mobile, QString password, QString confirm);

Q_SIGNALS:
    void changed();
    void finished();

private:
    AppContext& m_context;
    QString m_mobile;
    bool m_newShown = false;
    bool m_confirmShown = false;
};

// "Change Password" (from the profile), despite its name: the forgot-password screen is FranchiseFP.
class ForgotPassword : public QWidget {
    Q_OBJECT
public:
    explicit ForgotPassword(AppContext& context, QWidget* parent = nullptr);

    ForgotPasswordState& state() { return *m_state; }

private:
    void _submit();
    void render();
    void close();

    AppContext& m_context;
    ForgotPasswordState* m_state;
    Scaffold* m_scaffold;
    FormField* m_mobile = nullptr;
    FormField* m_password = nullptr;
    FormField* m_confirm = nullptr;
    QPushButton* m_change = nullptr;
};
