// The floor: a bare Qt window with one label, ended at its first paint.
#include "quit_after_paint.h"

#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Hello"));
    window.resize(1280, 800);
    QuitAfterPaint quit;
    app.installEventFilter(&quit);
    window.show();
    return QApplication::exec();
}
