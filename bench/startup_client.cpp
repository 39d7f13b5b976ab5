// The client's own start-up, as main() runs it (command line included), ended at the first paint of
// its login page as `party-franchise --quit-after-first-paint` ends.
#include "app_context.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    if (const auto status = answerWithoutWindow(argc, argv))
        return *status;
    QApplication app(argc, argv);
    CommandLine commandLine = readCommandLine(QApplication::arguments());
    if (commandLine.exitCode)
        return *commandLine.exitCode;
    commandLine.quitAfterFirstPaint = true;
    const auto context = startApplication(app, commandLine);
    return QApplication::exec();
}
