#pragma once

#include "widgets/web_picture.h"

#include <QDialog>
#include <QPoint>
#include <QString>

struct MediaLoader;
class QLabel;
class QProgressBar;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class Spinner;

// A picture shown almost as large as the window, to be read closely (a scanned document): fitted
// whole at first, then zoomed with the wheel, a pinch, the + and - keys or the bar's buttons (0 fits
// again) and panned by dragging. While it loads, a bar shows how much has come when the size is
// known; a picture that cannot be had says "Unable to load image". Esc or the cross closes it.
class PictureViewer : public QDialog {
    Q_OBJECT
public:
    static constexpr double minZoom = 1.0;
    static constexpr double maxZoom = 5.0;

    // `source` is a backend path or a web address; `window` is the window it covers.
    PictureViewer(const MediaLoader& loader, const QString& source, const QString& title, QWidget* window);

    WebPicture::State state() const { return m_picture->state(); }
    WebPicture& picture() const { return *m_picture; }
    QProgressBar& progress() const { return *m_progress; }
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void showState(WebPicture::State state);
    void showProgress(qint64 received, qint64 total);
    void placePicture();
    void coverWindow();
    QToolButton* barButton(const QString& icon, const QString& name);

    WebPicture* m_picture;
    QStackedWidget* m_pages;
    QScrollArea* m_scroll;
    Spinner* m_spinner;
    QProgressBar* m_progress;
    QToolButton* m_zoomOut;
    QToolButton* m_zoomIn;
    double m_zoom = minZoom;
    QPoint m_dragFrom;
    bool m_dragging = false;
};
