#include "app_context.h"
#include "login.h"
#include "startup.h"
#include "theme/app_theme.h"
#include "widgets/navigator.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("PartyFranchise"));
    QApplication::setApplicationName(QStringLiteral("Party Franchise"));
    registerPlatformServices(desktopServices());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AppTheme::lightTheme(app);

    AppContext context(AppSettings::load());
    context.navigator().push(new Login(context));
    context.window().resize(1280, 800);
    context.window().show();
    return QApplication::exec();
}
