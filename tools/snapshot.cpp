// Saves a picture of one screen, the way a user would see it, for looking at layouts without
// clicking through the application:
//   party-snapshot --base URL [--user-id ID] [--page LABEL] [--width W] [--height H] [--wait MS] --out
//   FILE.png
// LABEL is a side-menu label ("Dashboard", "Kivora Points", ...), "Register", "Terms & Conditions",
// "Manual Sale" (the sale form), "Create Offer", "Add Sub Party", one of the password screens, or
// "Login" (the default).
#include "app_context.h"
#include "shell/destinations.h"
#include "shell/navigator.h"
#include "shell/screens.h"
#include "startup.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLocale>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{QStringLiteral("base"), QStringLiteral("Backend base URL"), QStringLiteral("url")},
                       {QStringLiteral("user-id"), QStringLiteral("Party to show"), QStringLiteral("id")},
                       {QStringLiteral("page"), QStringLiteral("Screen label"), QStringLiteral("label"),
                        QStringLiteral("Login")},
                       {QStringLiteral("width"), QStringLiteral("Window width"), QStringLiteral("px"),
                        QStringLiteral("1280")},
                       {QStringLiteral("height"), QStringLiteral("Window height"), QStringLiteral("px"),
                        QStringLiteral("800")},
                       {QStringLiteral("wait"), QStringLiteral("Milliseconds to let the screen load"),
                        QStringLiteral("ms"), QStringLiteral("1500")},
                       {QStringLiteral("out"), QStringLiteral("PNG file to write"), QStringLiteral("file")}});
    parser.process(app);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AppTheme::lightTheme(app);
    loadChosenLanguage(app);

    AppSettings settings;
    settings.baseUrl = parser.value(QStringLiteral("base"));
    AppContext context(settings);
    if (parser.isSet(QStringLiteral("user-id")))
        context.session().write(QStringLiteral("user_id"), parser.value(QStringLiteral("user-id")));

    const QString label = parser.value(QStringLiteral("page"));
    QWidget* page = nullptr;
    if (label == QStringLiteral("Login")) {
        page = context.screens().login();
    } else if (label == QStringLiteral("Register")) {
        page = context.screens().registration();
    } else if (label == QStringLiteral("Terms & Conditions")) {
        page = context.screens().termsAndConditions();
    } else if (label == QStringLiteral("Forgot Password")) {
        page = context.screens().forgotPassword();
    } else if (label == QStringLiteral("Reset Password")) {
        page = context.screens().resetPassword(QStringLiteral("9876543210"));
    } else if (label == QStringLiteral("Change Password")) {
        page = context.screens().changePassword();
    } else if (label == QStringLiteral("Create Offer")) {
        page = context.screens().offerCreate();
    } else if (label == QStringLiteral("Add Sub Party")) {
        page = context.screens().addSubParty();
    } else if (label == QStringLiteral("Manual Sale")) {
        // The sale form as the customer list opens it, for the first demo customer.
        page = context.screens().purchaseForm(QStringLiteral("1"), QStringLiteral("Demo Customer"),
                                              QStringLiteral("9876543210"));
    } else {
        for (const Destination& destination : destinations::all())
            if (destination.label == label)
                page = context.screens().destination(destination.index);
    }
    if (!page)
        qFatal("No screen named %s", qPrintable(label));
    context.navigator().push(page);
    context.window().resize(parser.value(QStringLiteral("width")).toInt(),
                            parser.value(QStringLiteral("height")).toInt());
    context.window().show();

    const QString out = parser.value(QStringLiteral("out"));
    QTimer::singleShot(parser.value(QStringLiteral("wait")).toInt(), &app, [&] {
        if (!context.window().grab().save(out))
            qFatal("Cannot write %s", qPrintable(out));
        QApplication::quit();
    });
    return QApplication::exec();
}
