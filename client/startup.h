#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class AppContext;
class QApplication;

// One platform service the screens use, registered at start-up. A registration that throws or
// reports a failure is logged and skipped, so one missing service never stops the application.
struct PlatformService {
    QString name;
    std::function<QString()> registerService; // returns an error text, empty on success
};

// Registers each service on its own; returns the names of those that failed.
QStringList registerPlatformServices(const QList<PlatformService>& services);

// The services of a desktop start: file-open dialog, image picker, storage directories, preferences store.
QList<PlatformService> desktopServices();

// Everything the program does before its event loop, in order: platform services, locale, theme,
// then the window with the login page as the first and only page.
std::unique_ptr<AppContext> startApplication(QApplication& app);
