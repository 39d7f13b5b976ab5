#include "shell/window_memory.h"

#include "core/settings_store.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QWidget>

#include <utility>

namespace {

// restoreGeometry pulls a window that lies off the screens back only far enough to show a corner of
// it, and keeps a size that the screens left may not hold: a window that the screens do not show
// whole is moved whole onto the primary screen, shrunk to it if need be. One that spans two screens
// side by side stays.
void bringOntoAScreen(QWidget& window) {
    const QRect frame = window.frameGeometry();
    QRegion shown;
    for (const QScreen* screen : QGuiApplication::screens())
        shown += screen->availableGeometry();
    if (QRegion(frame).subtracted(shown).isEmpty())
        return;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QMargins border(window.geometry().left() - frame.left(), window.geometry().top() - frame.top(),
                          frame.right() - window.geometry().right(),
                          frame.bottom() - window.geometry().bottom());
    const QSize room = available.size().shrunkBy(border);
    window.resize(window.size().boundedTo(room).expandedTo(window.minimumSize()));
    const QSize whole = window.frameGeometry().size();
    const QPoint centred = available.center() - QPoint(whole.width() / 2, whole.height() / 2);
    window.move(qMax(available.left(), centred.x()), qMax(available.top(), centred.y()));
}

void save(const QWidget& window) {
    settingsStore::write(settingKeys::windowGeometry, window.saveGeometry());
}

// Saves on a close, and also when the session ends under the open window (Windows shutdown or
// logout asks the program to commit its data) or the program quits without closing it: neither
// sends the window a close event.
class Remember : public QObject {
public:
    explicit Remember(QWidget& window)
        : QObject(&window) {
        const auto saveShown = [this, &window] {
            if (m_shown)
                save(window);
        };
        connect(qGuiApp, &QGuiApplication::commitDataRequest, this, saveShown);
        connect(qGuiApp, &QCoreApplication::aboutToQuit, this, saveShown);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Close)
            save(*window);
        // The frame around the window is known once it shows: checked again with it.
        if (event->type() == QEvent::Show && !std::exchange(m_shown, true) &&
            !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            bringOntoAScreen(*window);
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_shown = false;
};

} // namespace

namespace windowmemory {

void keep(QWidget& window) {
    const QByteArray saved = settingsStore::read(settingKeys::windowGeometry).value_or(QByteArray());
    if (!saved.isEmpty() && window.restoreGeometry(saved))
        bringOntoAScreen(window);
    window.installEventFilter(new Remember(window));
}

} // namespace windowmemory
