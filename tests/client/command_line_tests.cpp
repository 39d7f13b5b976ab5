// The program as a shop or support runs it: the real executable, its options and exit statuses.
#include "app_fixture.h"
#include "startup.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What one execution left behind. The status means something only when finished is true: run()
// still reads an exit code from a program it had to kill.
struct Run {
    int status = -1;
    QString out;
    QString err;
    bool finished = false;
};

// Runs the installed-to-be program; `withDisplay` false takes every window system away, so only
// what needs none can succeed.
Run run(const QStringList& arguments, bool withDisplay = true) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A value set on the developer's machine would otherwise reach the program and take part in
    // cases that are about the arguments alone.
    environment.remove(QStringLiteral("PARTY_BASE_URL"));
    if (!withDisplay) {
        // QT_QPA_PLATFORM goes as well as the display names, since it could select a platform such
        // as offscreen, which works without any display and would hide a need for one.
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
    }
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PARTY_FRANCHISE_BIN), arguments);
    Run result;
    // A program that opened its window would wait in its event loop: it never ends by itself.
    result.finished = process.waitForFinished(20000);
    if (!result.finished) {
        // After the kill a second wait lets the process really end, so that it is not still
        // running when the QProcess is destroyed.
        process.kill();
        process.waitForFinished();
    }
    result.status = process.exitCode();
    // Read as lines, whichever line ends the platform's standard streams write.
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput())
                     .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.err = QString::fromLocal8Bit(process.readAllStandardError())
                     .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return result;
}

} // namespace

class CommandLineTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // For status 0 the out column is text that standard output must contain. For any other status
    // err is how standard error must begin, and standard output must stay empty.
    void answersAndEnds_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("withDisplay");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // Joined by the preprocessor, so PARTY_EXPECTED_VERSION has to be a string literal. The
        // "\n" makes the version end its line, and matches on every platform because run() turns
        // "\r\n" into "\n".
        const QString version = QStringLiteral("party-franchise " PARTY_EXPECTED_VERSION "\n");
        QTest::newRow("version") << QStringList{QStringLiteral("--version")} << true << 0 << version << "";
        QTest::newRow("version, no display")
            << QStringList{QStringLiteral("-v")} << false << 0 << version << "";
        // Passes only if the help is answered before anything needs a window system.
        QTest::newRow("help, no display")
            << QStringList{QStringLiteral("--help")} << false << 0 << "--base-url <URL>"
            << "";
        QTest::newRow("start, paint the login page, end")
            << QStringList{QStringLiteral("--quit-after-first-paint")} << true << 0 << ""
            << "";
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")} << true << 2 << ""
                                        << "Unknown option 'frobnicate'";
        // A mistake wins over a valid request: the version must not be printed although --version
        // comes first.
        QTest::newRow("unknown option beside --version")
            << QStringList{QStringLiteral("--version"), QStringLiteral("--frobnicate")} << true << 2 << ""
            << "Unknown option 'frobnicate'";
        QTest::newRow("stray argument") << QStringList{QStringLiteral("shop.txt")} << true << 2 << ""
                                        << "Unexpected argument: shop.txt";
        QTest::newRow("base URL without its value")
            << QStringList{QStringLiteral("--base-url")} << true << 2 << ""
            << "Missing value after '--base-url'";
        // The value is a separate argument here and joined with "=" in the next row, so both
        // spellings are covered.
        QTest::newRow("remote backend over plain http")
            << QStringList{QStringLiteral("--base-url"), QStringLiteral("http://backend.example/")} << true
            << 2 << ""
            << "--base-url: The backend must be reached over https: http://backend.example/";
        QTest::newRow("not an address")
            << QStringList{QStringLiteral("--base-url=backend")} << true << 2 << ""
            << "--base-url: Invalid backend address: backend";
    }

    // Each ends by itself, and only the one that asks for it opens a window: a mistake shows the
    // help after saying what was wrong.
    void answersAndEnds() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, withDisplay);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Run result = run(arguments, withDisplay);
        // Checked before the status, which would otherwise be that of a killed process.
        QVERIFY2(result.finished, "still running: it opened its window");
        QCOMPARE(result.status, status);
        if (status == 0) {
            QVERIFY2(result.out.contains(out), qPrintable(result.out));
        } else {
            QCOMPARE(result.out, QString());
            QVERIFY2(result.err.startsWith(err), qPrintable(result.err));
            // The help follows the message on standard error too, so a script reading standard
            // output gets nothing from a failed call.
            QVERIFY2(result.err.contains(QStringLiteral("--base-url <URL>")), qPrintable(result.err));
        }
    }

    // --base-url wins over the environment and the settings file for this run, and only for it.
    void baseUrlForOneRun() {
        // Each source gets a different address, so the one that comes out tells which source won.
        QTemporaryDir settingsDir;
        isolateSettings(settingsDir.path());
        {
            // The block ends this object's life, which writes the value to storage before
            // startApplication() looks for it.
            QSettings settings(QSettings::defaultFormat(), QSettings::UserScope,
                               QStringLiteral("PartyFranchise"), QStringLiteral("settings"));
            settings.setValue(QStringLiteral("backend/baseUrl"),
                              QStringLiteral("https://from-settings.example/"));
        }
        qputenv("PARTY_BASE_URL", "https://from-environment.example/");
        const QString given = QStringLiteral("http://127.0.0.1:9/");
        const CommandLine commandLine =
            readCommandLine({QStringLiteral("party-franchise"), QStringLiteral("--base-url"), given});
        // Plain http is accepted for this machine's own address, while answersAndEnds_data() has
        // it refused for a remote host.
        QVERIFY(!commandLine.exitCode);
        {
            const auto context = startApplication(*qApp, commandLine);
            QCOMPARE(context->settings().baseUrl, given);
            QCOMPARE(context->api().getUrl(QStringLiteral("party_login.php")), given + "API/party_login.php");
        }
        const auto context = startApplication(*qApp);
        QCOMPARE(context->settings().baseUrl, QStringLiteral("https://from-environment.example/"));
        qunsetenv("PARTY_BASE_URL");
    }
};

QTEST_MAIN(CommandLineTests)
#include "command_line_tests.moc"
