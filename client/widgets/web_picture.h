#pragma once

#include "core/media.h"

#include <QCoroTask>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QLabel;
class Spinner;

// A picture from a web address (or a backend file name, through the loader's address rule), loaded
// in the background by the loader it is given. A turning spinner stands in its place while it loads;
// a picture that cannot be had shows the fallback text (or nothing). The picture is drawn cropped to
// fill the widget, and decoded no larger than that takes (times the screen's pixel ratio), so a
// large photo in a small card holds a small picture; the widget growing well past it loads it again.
// Pictures are kept for the session, so a list built again does not fetch again.
class WebPicture : public QWidget {
    Q_OBJECT
public:
    enum class State { Empty, Loading, Loaded, Failed };
    Q_ENUM(State)

    explicit WebPicture(MediaLoader loader, QWidget* parent = nullptr);

    // Starts loading `source`; an empty source leaves the widget empty. The same source twice is a no-op.
    void setSource(const QString& source);
    QString source() const { return m_source; }
    // What shows when the picture cannot be loaded, e.g. "Image not available"; empty shows nothing.
    void setFallback(const QString& text, const QString& iconName = {});
    void setCornerRadius(int radius);
    // Decodes the picture whole (up to `maxFullSide`) instead of at the size shown: for the zoom
    // viewer, which shows parts of it enlarged. Set before the source.
    void setWholePicture(bool whole) { m_wholePicture = whole; }

    State state() const { return m_state; }
    QPixmap pixmap() const { return m_pixmap; }

    // The session's picture store, for tests that need a fresh start.
    static void clearCache();
    // Pictures are never decoded larger than this on their longer side, nor whole ones than
    // `maxFullSide`.
    static constexpr int maxSide = 2048;
    static constexpr int maxFullSide = 4096;

Q_SIGNALS:
    void stateChanged(WebPicture::State state);
    // Bytes of the picture received so far while it loads; `total` is -1 when the server did not say.
    void progressed(qint64 received, qint64 total);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> load(QString url, bool sharpen = false);
    void setState(State state);
    void placeChildren();
    // What the picture must cover on screen, in device pixels; empty for a whole picture.
    QSize cover() const;

    MediaLoader m_loader;
    QString m_source;
    QString m_url;
    QPixmap m_pixmap;
    State m_state = State::Empty;
    int m_radius = 8;
    int m_generation = 0;
    bool m_wholePicture = false;
    bool m_whole = false; // the picture shown is at its own size: nothing sharper to load
    QSize m_decodedFor;   // the cover it was decoded for
    Spinner* m_spinner;
    QWidget* m_fallback;
    QLabel* m_fallbackIcon;
    QLabel* m_fallbackText;
};
