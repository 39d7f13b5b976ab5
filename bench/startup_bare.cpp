// The floor: a bare Qt window with one label, ended at its first paint, with the time and memory of
// the stages it shares with the client.
#include "quit_after_paint.h"
#include "stages.h"

#include <QLabel>

int main(int argc, char* argv[]) {
    Stages stages;
    stages.mark("libraries loaded, main entered");
    QApplication app(argc, argv);
    stages.mark("application object");
    QLabel window(QStringLiteral("Hello"));
    window.resize(1280, 800);
    QuitAfterPaint quit;
    app.installEventFilter(&quit);
    stages.mark("window built");
    window.show();
    const int status = QApplication::exec();
    stages.mark("first paint");
    stages.printAndEnd(status);
}
