// The floor: a bare Qt window with one label, ended at its first paint.
#include <QApplication>
#include <QEvent>
#include <QLabel>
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
    QLabel window(QStringLiteral("Hello"));
    window.resize(1280, 800);
    QuitAfterPaint quit;
    // The window is painted in one pass: quitting is queued behind the first paint event of that pass.
    app.installEventFilter(&quit);
    window.show();
    return QApplication::exec();
}
