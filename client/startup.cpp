#include "startup.h"

#include "app_context.h"
#include "core/log.h"
#include "platform/accessibility.h"
#include "shell/navigator.h"
#include "shell/screens.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>

#include <exception>

QStringList registerPlatformServices(const QList<PlatformService>& services) {
    QStringList failed;
    for (const PlatformService& service : services) {
        QString error;
        try {
            error = service.registerService();
        } catch (const std::exception& exception) {
            error = QString::fromUtf8(exception.what());
        } catch (...) {
            error = QStringLiteral("unknown failure");
        }
        if (!error.isEmpty()) {
            logLine(QStringLiteral("⚠️ %1 could not be registered: %2").arg(service.name, error));
            failed << service.name;
        }
    }
    return failed;
}

QList<PlatformService> desktopServices() {
    return {
        {QStringLiteral("file-open dialog"),
         [] {
             return QStandardPaths::writableLocation(QStandardPaths::HomeLocation).isEmpty()
                        ? QStringLiteral("no home folder to start browsing from")
                        : QString();
         }},
        {QStringLiteral("image picker"),
         [] {
             // Decoding one tiny PNG proves pictures can be read. Listing the supported formats would
             // load every image plugin, which the first page does not need.
             static const char onePixel[] =
                 "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01"
                 "\x00\x00\x00\x01\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0b\x49\x44\x41"
                 "\x54\x78\xda\x63\x60\x00\x02\x00\x00\x05\x00\x01\xe9\xfa\xdc\xd8\x00\x00\x00\x00"
                 "\x49\x45\x4e\x44\xae\x42\x60\x82";
             QBuffer buffer;
             buffer.setData(onePixel, sizeof(onePixel) - 1);
             QImageReader reader(&buffer, "png");
             reader.setAutoDetectImageFormat(false);
             return reader.read().isNull() ? QStringLiteral("no image formats available") : QString();
         }},
        {QStringLiteral("storage directories"),
         [] {
             const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
             return !data.isEmpty() && QDir().mkpath(data) ? QString()
                                                           : QStringLiteral("cannot create %1").arg(data);
         }},
        {QStringLiteral("preferences store"),
         [] {
             const QSettings store(QSettings::NativeFormat, QSettings::UserScope,
                                   QStringLiteral("PartyFranchise"), QStringLiteral("session"));
             return store.status() == QSettings::NoError && store.isWritable()
                        ? QString()
                        : QStringLiteral("not writable");
         }},
    };
}

std::unique_ptr<AppContext> startApplication(QApplication& app) {
    QApplication::setOrganizationName(QStringLiteral("PartyFranchise"));
    QApplication::setApplicationName(QStringLiteral("Party Franchise"));
    accessibility::installGuards();
    registerPlatformServices(desktopServices());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AppTheme::lightTheme(app);

    auto context = std::make_unique<AppContext>(AppSettings::load());
    context->navigator().push(context->screens().login());
    context->window().resize(1280, 800);
    context->window().show();
    return context;
}
