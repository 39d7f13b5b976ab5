/*
 * Starts the client: the library search and the font engine are settled before QApplication loads
 * its plugins, and the context stays alive until the event loop has returned.
 */
#include "app_context.h"
#include "platform/font_engine.h"
#include "platform/library_search.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    restrictLibrarySearch();
    chooseFontEngine();
    if (const auto status = answerWithoutWindow(argc, argv))
        return *status;
    QApplication app(argc, argv);
    const CommandLine commandLine = readCommandLine(QApplication::arguments());
    if (commandLine.exitCode)
        return *commandLine.exitCode;
    const auto context = startApplication(app, commandLine);
    return QApplication::exec();
}
