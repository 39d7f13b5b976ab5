#include "startup.h"

#include "app_context.h"
#include "core/language.h"
#include "core/log.h"
#include "core/settings_store.h"
#include "platform/qt_workarounds/scroll_area_accessible.h"
#include "shell/navigator.h"
#include "shell/screens.h"
#include "shell/window_memory.h"
#include "theme/app_theme.h"
#include "version.h"

#include <QApplication>
#include <QBuffer>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QLocale>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>

// An exception and a returned text end up in the same error string, so both are logged and listed
// alike, and the loop moves on. The result keeps the order of the input.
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
             return settingsStore::writable(SettingsScope::Session) ? QString()
                                                                    : QStringLiteral("not writable");
         }},
    };
}

// These are static setters, which work before an application object exists and may be repeated;
// reading the command line and starting up both call this.
void setApplicationIdentity() {
    QCoreApplication::setOrganizationName(QStringLiteral("PartyFranchise"));
    QCoreApplication::setApplicationName(programName());
    QCoreApplication::setApplicationVersion(applicationVersion());
    // The window system matches the window to the installed desktop entry (its icon and name) by this.
    QGuiApplication::setDesktopFileName(QStringLiteral(PARTY_DESKTOP_ID));
}

QString programName() {
    return QStringLiteral("Party Franchise");
}

QString applicationVersion() {
    return QStringLiteral(PARTY_VERSION);
}

namespace {

// A window is painted in one pass, so quitting is queued behind the first paint event of that pass.
class QuitAfterPaint : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on the application, so it sees events before their receivers do. It lets them all
    // through, and a second paint before the end merely queues another quit.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return QObject::eventFilter(watched, event);
    }
};

// Written with fputs and not as a format, so a percent sign in an argument is printed as it is.
void print(FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// parser stands first because members are built in the order declared, and help and version are
// filled by calls on it.
struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help;
    QCommandLineOption version;
    QCommandLineOption quitAfterFirstPaint{QStringLiteral("quit-after-first-paint"),
                                           QStringLiteral("End once the window is painted.")};
    QCommandLineOption baseUrl{QStringLiteral("base-url"),
                               QStringLiteral("Backend address for this run, instead of the backend/baseUrl "
                                              "setting: https, or http on a loopback address."),
                               QStringLiteral("URL")};

    Parser()
        : help(parser.addHelpOption())
        , version(parser.addVersionOption()) {
        parser.setApplicationDescription(
            QStringLiteral("The back-office desktop client of a reward-points scheme."));
        parser.addOption(baseUrl);
        // Set before addOption, since the parser keeps its own copy of the option.
        quitAfterFirstPaint.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(quitAfterFirstPaint);
    }

    // Status 0 for help and version, after they are printed; nothing when the program goes on.
    std::optional<int> answered() const {
        if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
            print(stdout, parser.helpText());
            return 0;
        }
        if (parser.isSet(version)) {
            print(stdout, QStringLiteral("party-franchise %1\n").arg(applicationVersion()));
            return 0;
        }
        return std::nullopt;
    }

    CommandLine mistake(const QString& problem) const {
        print(stderr, problem + QStringLiteral("\n\n") + parser.helpText());
        return {{}, 2};
    }
};

} // namespace

// The order decides mixed input: an unknown option beats help, and help beats a stray argument. So
// "--help --nonsense" ends with 2, while "--help extra" prints the help and ends with 0.
CommandLine readCommandLine(const QStringList& arguments) {
    setApplicationIdentity();
    Parser options;
    if (!options.parser.parse(arguments))
        return options.mistake(options.parser.errorText());
    if (const auto status = options.answered())
        return {{}, status};
    if (!options.parser.positionalArguments().isEmpty())
        return options.mistake(
            QStringLiteral("Unexpected argument: %1").arg(options.parser.positionalArguments().constFirst()));
    CommandLine commandLine;
    commandLine.quitAfterFirstPaint = options.parser.isSet(options.quitAfterFirstPaint);
    if (options.parser.isSet(options.baseUrl)) {
        commandLine.baseUrl = options.parser.value(options.baseUrl).trimmed();
        if (const QString problem = Api::addressProblem(commandLine.baseUrl); !problem.isEmpty())
            return options.mistake(QStringLiteral("--base-url: ") + problem);
    }
    return commandLine;
}

std::optional<int> answerWithoutWindow(int argc, char* argv[]) {
    // Most starts name no option at all: they pay for no second application object.
    const auto asksForText = [](const char* argument) {
        for (const char* option : {"-h", "--help", "-?", "--help-all", "-v", "--version"})
            if (std::strcmp(argument, option) == 0)
                return true;
        return false;
    };
    // Only a filter on whole words: bundled short options such as -hv do not match and are left to
    // the full start.
    if (std::none_of(argv + 1, argv + argc, asksForText))
        return std::nullopt;
    // Lives only in this function, so it is gone before the caller makes its QApplication; there
    // may be just one application object at a time.
    QCoreApplication app(argc, argv);
    setApplicationIdentity();
    Parser options;
    if (!options.parser.parse(QCoreApplication::arguments()))
        return std::nullopt;
    return options.answered();
}

void loadChosenLanguage(QApplication& app) {
    // English is the texts as written: it loads no file and no font.
    if (const QString chosen = language::chosen(); chosen != language::english) {
        language::install(app, chosen);
        AppTheme::addDevanagari();
    }
}

std::unique_ptr<AppContext> startApplication(QApplication& app, const CommandLine& commandLine,
                                             const StageDone& stageDone) {
    const auto done = [&](const char* stage) {
        if (stageDone)
            stageDone(stage);
    };
    setApplicationIdentity();
    accessibility::installGuards();
    // The returned names are dropped: the failures are in the log already and the start goes on.
    registerPlatformServices(desktopServices());
    // Numbers and dates formatted through a default QLocale look the same whatever the system's
    // locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    done("platform services");
    AppTheme::loadFonts();
    done("fonts");
    AppTheme::lightTheme(app);
    done("style and style sheet");
    loadChosenLanguage(app);

    AppSettings settings = AppSettings::load();
    // Changes this copy of the settings before the context is built from it; nothing is stored
    // here.
    if (!commandLine.baseUrl.isEmpty())
        settings.baseUrl = commandLine.baseUrl;
    auto context = std::make_unique<AppContext>(settings);
    done("window and services");
    context->navigator().push(context->screens().login());
    // The size for a first start. keep must follow it, as a remembered geometry replaces it, and
    // come before show, so that its filter sees the first Show event.
    context->window().resize(1280, 800);
    windowmemory::keep(context->window());
    done("login page built");
    // Installed before show, or the first paint could pass unseen. The application owns the
    // filter.
    if (commandLine.quitAfterFirstPaint)
        app.installEventFilter(new QuitAfterPaint(&app));
    context->window().show();
    return context;
}
