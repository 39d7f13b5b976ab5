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
// fill the widget. Pictures are kept for the session, so a list built again does not fetch again.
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

    State state() const { return m_state; }
    QPixmap pixmap() const { return m_pixmap; }

    // The session's picture store, for tests that need a fresh start.
    static void clearCache();
    // Pictures larger than this on either side are scaled down when decoded.
    static constexpr int maxSide = 2048;

Q_SIGNALS:
    void stateChanged(WebPicture::State state);
    // Bytes of the picture received so far while it loads; `total` is -1 when the server did not say.
    void progressed(qint64 received, qint64 total);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> load(QString url);
    void setState(State state);
    void placeChildren();

    MediaLoader m_loader;
    QString m_source;
    QString m_url;
    QPixmap m_pixmap;
    State m_state = State::Empty;
    int m_radius = 8;
    int m_generation = 0;
    Spinner* m_spinner;
    QWidget* m_fallback;
    QLabel* m_fallbackIcon;
    QLabel* m_fallbackText;
};
