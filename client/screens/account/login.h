#pragma once

#include "shell/responsive_page.h"
#include "widgets/form_field.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

class AppContext;
class FormField;
class QPushButton;
class QWidget;
class QBoxLayout;

// The login form's fields by their names in its checks (FormErrors).
namespace loginField {
inline const QString mobile = QStringLiteral("mobile");
inline const QString password = QStringLiteral("password");
} // namespace loginField

class LoginState : public QObject {
    Q_OBJECT
public:
    explicit LoginState(AppContext& context, QObject* parent = nullptr);

    // What the login form asks of the typed texts, checked when Login is pressed.
    static FormErrors validate(const QString& mobile, const QString& password);

    bool busy() const { return m_busy; }
    bool passwordHidden() const { return m_passwordHidden; }
    const FormErrors& errors() const { return m_errors; }

    void togglePasswordHidden();
    // Validates, sends the trimmed values, stores the session and opens the dashboard for a party.
    QCoro::Task<> _login(QString mobile, QString password);

Q_SIGNALS:
    void changed();

private:
    void setBusy(bool busy);

    AppContext& m_context;
    bool m_busy = false;
    bool m_passwordHidden = true;
    FormErrors m_errors;
};

class Login : public ResponsivePage {
    Q_OBJECT
public:
    explicit Login(AppContext& context, QWidget* parent = nullptr);

    LoginState& state() { return *m_state; }

protected:
    void applyWidthClass(WidthClass widthClass) override;

private:
    QWidget* _buildBrandPane();
    QWidget* _buildForm();
    void submit();
    void render();

    AppContext& m_context;
    LoginState* m_state;
    QWidget* m_brandPane = nullptr;
    QWidget* m_logoCircle = nullptr;
    FormField* m_mobile = nullptr;
    FormField* m_password = nullptr;
    FormFields m_fields;
    QPushButton* m_loginButton = nullptr;
    QWidget* m_busyIndicator = nullptr;
};
