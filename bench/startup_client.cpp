// The client's own start-up, ended at the first paint of its login page.
#include "app_context.h"
#include "startup.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace {
class QuitAfterPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &QApplication::quit);
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const auto context = startApplication(app);
    QuitAfterPaint quit;
    // The window is painted in one pass: quitting is queued behind the first paint event of that pass.
    app.installEventFilter(&quit);
    return QApplication::exec();
}
