// The client's own start-up, ended at the first paint of its login page.
#include "app_context.h"
#include "quit_after_paint.h"
#include "startup.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const auto context = startApplication(app);
    QuitAfterPaint quit;
    app.installEventFilter(&quit);
    return QApplication::exec();
}
