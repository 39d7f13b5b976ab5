#pragma once

#include <QApplication>
#include <QEvent>
#include <QTimer>

// Ends the program once its window has been painted. A window is painted in one pass, so quitting
// is queued behind the first paint event of that pass. Install it on the application.
class QuitAfterPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &QApplication::quit);
        return QObject::eventFilter(watched, event);
    }
};
