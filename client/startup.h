#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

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

// What the command line asked for.
struct CommandLine {
    QString baseUrl;             // --base-url: the backend for this run only; empty: the setting
    std::optional<int> exitCode; // set: the program ends at once with this status (help, version, mistake)
    // --quit-after-first-paint (not in the help): the program ends once its window is painted, so a
    // package check can prove an installed copy starts and draws its login page, headless.
    bool quitAfterFirstPaint = false;
};

// The program's names (under which its settings are filed), version and desktop entry.
void setApplicationIdentity();
QString programName();
QString applicationVersion();

// Reads the options in `arguments` (the program first, Qt's own options already taken out).
// --help and --version print to standard output and end with status 0; an unknown option, a stray
// argument or a --base-url that the backend rules refuse prints the problem and the help to
// standard error and ends with status 2.
CommandLine readCommandLine(const QStringList& arguments);

// --help and --version answered before any window system is started, so they also work where
// there is no display. Nothing when the command line asks for more than that, or is not clean
// before Qt has taken out its own options: the full start reads it then.
std::optional<int> answerWithoutWindow(int argc, char* argv[]);

// The language of ui/language (or PARTY_LANGUAGE): its translations and the typeface of its script.
void loadChosenLanguage(QApplication& app);

// Told the name of each start-up stage as it ends, so a benchmark can time the stages.
using StageDone = std::function<void(const char* stage)>;

// Everything the program does before its event loop, in order: platform services, locale, theme,
// then the window with the login page as the first and only page.
std::unique_ptr<AppContext> startApplication(QApplication& app, const CommandLine& commandLine = {},
                                             const StageDone& stageDone = {});
