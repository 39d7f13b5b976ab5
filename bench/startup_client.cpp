// The client's own start-up, as main() runs it (command line included), ended at the first paint of
// its login page as `party-franchise --quit-after-first-paint` ends, with the time and memory of
// each stage.
#include "app_context.h"
#include "stages.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    Stages stages;
    stages.mark("libraries loaded, main entered");
    if (const auto status = answerWithoutWindow(argc, argv))
        return *status;
    QApplication app(argc, argv);
    stages.mark("application object");
    CommandLine commandLine = readCommandLine(QApplication::arguments());
    if (commandLine.exitCode)
        return *commandLine.exitCode;
    commandLine.quitAfterFirstPaint = true;
    const auto context = startApplication(app, commandLine, [&](const char* stage) { stages.mark(stage); });
    const int status = QApplication::exec();
    stages.mark("first paint");
    stages.printAndEnd(status);
}
