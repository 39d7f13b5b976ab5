#pragma once

#include <QString>

class AppContext;
enum class DestinationId;
class QWidget;

// The one place that knows every screen class. Screens, the side menu and the dashboard ask it for
// the page to show, so no screen includes another and the navigation graph stays in one file.
// Each call builds a new page; the caller hands it to the Navigator, which owns it from then on.
class Screens {
public:
    explicit Screens(AppContext& context);

    QWidget* login();
    // The screen of a side-menu index (`destinations`), or nullptr while that screen is not built yet.
    QWidget* destination(DestinationId index);
    bool available(DestinationId index) const;

    // The manual-sale purchase form for one customer.
    QWidget* purchaseForm(const QString& userId, const QString& name, const QString& mobile);
    // The new party's registration form, opened from the login page.
    QWidget* registration();
    // The software usage agreement, opened from the registration form.
    QWidget* termsAndConditions();

    // The form that publishes a new offer of the party.
    QWidget* offerCreate();
    // The form that attaches a new sub-party to the logged-in party.
    QWidget* addSubParty();

    // Password recovery from the login page: the e-mailed code first, then the reset for `mobile`.
    QWidget* forgotPassword();
    // `ticket`: the reset ticket the backend gave for a correct code, when it checks the code.
    QWidget* resetPassword(const QString& mobile, const QString& ticket = {});
    // A logged-in party's own password change.
    QWidget* changePassword();

private:
    AppContext& m_context;
};
