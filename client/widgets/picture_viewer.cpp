/*
 * Shows one picture in a frameless modal dialog laid over its window, with zooming and panning.
 * WebPicture loads the source and reports through stateChanged and progressed; showState() then
 * picks one of three pages: loading, picture or failure. Buttons, keys, wheel and pinches all end
 * in setZoom(), which limits the factor, has placePicture() size the picture widget from the
 * viewport and m_zoom, and then restores the point in the middle of the view. Panning moves the
 * scroll bars. An event filter on the viewport catches wheel and mouse, and one on the owning
 * window keeps the dialog over it.
 */
#include "widgets/picture_viewer.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/spinner.h"

#include <QGestureEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPinchGesture>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr double zoomStep = 1.25; // one key press, button press or wheel notch
constexpr int edge = 10;          // the window shows around the viewer by this much
constexpr int wheelNotch = 120;   // angle delta of one wheel notch

} // namespace

// Widgets made here without a parent get one when they are put into a layout, the scroll area or
// the stack, which then owns them. The two zoom buttons start as null because barButton() makes
// them further down, once the bar exists.
PictureViewer::PictureViewer(const MediaLoader& loader, const QString& source, const QString& title,
                             QWidget* window)
    : QDialog(window, Qt::Dialog | Qt::FramelessWindowHint)
    , m_picture(new WebPicture(loader))
    , m_pages(new QStackedWidget)
    , m_scroll(new QScrollArea)
    , m_spinner(new Spinner)
    , m_progress(new QProgressBar)
    , m_zoomOut(nullptr)
    , m_zoomIn(nullptr) {
    // Without this the margin around the frame would be painted opaque and hide the window that
    // should show there.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(title);
    setAccessibleName(title);
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(edge, edge, edge, edge);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("pictureViewer"));
    AppTheme::setRole(frame, AppTheme::Role::viewer);
    outer->addWidget(frame);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(QMargins());
    column->setSpacing(space::none);

    // The bar: the title at the left; zoom and the cross at the right. No back arrow.
    auto* bar = new QFrame(frame);
    bar->setObjectName(QStringLiteral("viewerBar"));
    AppTheme::setRole(bar, AppTheme::Role::viewerBar);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(space::xl, space::sm, space::sm, space::sm);
    auto* heading = new QLabel(title, bar);
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(AppTheme::font(TextSize::subtitle, QFont::DemiBold));
    heading->setProperty("role", QStringLiteral("viewerTitle"));
    barLayout->addWidget(heading, 1);
    m_zoomOut = barButton(QStringLiteral("zoom_out"), tr("Zoom out"));
    m_zoomIn = barButton(QStringLiteral("zoom_in"), tr("Zoom in"));
    QToolButton* fit = barButton(QStringLiteral("fit_screen"), tr("Fit to screen"));
    QToolButton* close = barButton(QStringLiteral("close"), tr("Close"));
    for (QToolButton* button : {m_zoomOut, m_zoomIn, fit, close})
        barLayout->addWidget(button);
    connect(m_zoomOut, &QToolButton::clicked, this, &PictureViewer::zoomOut);
    connect(m_zoomIn, &QToolButton::clicked, this, &PictureViewer::zoomIn);
    // The lowest zoom is the fitted one, so fitting needs no code of its own.
    connect(fit, &QToolButton::clicked, this, [this] { setZoom(minZoom); });
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    column->addWidget(bar);

    // Loading: the spinner, and the share received once the size is known.
    auto* loading = new QWidget;
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addStretch();
    loadingLayout->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_progress->setRange(0, 100);
    m_progress->setFixedWidth(220);
    m_progress->setAccessibleName(tr("Loading picture"));
    m_progress->setFormat(QStringLiteral("%p%"));
    // Stays hidden until showProgress() hears of a total size.
    m_progress->hide();
    loadingLayout->addWidget(m_progress, 0, Qt::AlignHCenter);
    loadingLayout->addStretch();

    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setAlignment(Qt::AlignCenter);
    // The picture's size is set by placePicture(); the scroll area must not stretch it to the
    // viewport.
    m_scroll->setWidgetResizable(false);
    m_picture->setCornerRadius(0);
    // Read closely and zoomed into: the whole picture, not the size it first shows at.
    m_picture->setWholePicture(true);
    m_picture->setAccessibleName(title);
    m_scroll->setWidget(m_picture);
    // A filter installed last is asked first, so the viewer gets wheel and mouse events before the
    // scroll area can scroll with them.
    m_scroll->viewport()->installEventFilter(this);
    m_scroll->viewport()->setCursor(Qt::OpenHandCursor);

    // Failed: a light grey area with the broken-picture sign.
    auto* failed = new QFrame;
    failed->setObjectName(QStringLiteral("viewerFailed"));
    AppTheme::setRole(failed, AppTheme::Role::greyPanel);
    auto* failedLayout = new QVBoxLayout(failed);
    failedLayout->addStretch();
    failedLayout->addWidget(icons::label(QStringLiteral("broken_image"), 64, AppTheme::faint, failed), 0,
                            Qt::AlignHCenter);
    auto* failedText = new QLabel(tr("Unable to load image"), failed);
    failedText->setProperty("role", QStringLiteral("muted"));
    failedText->setAccessibleName(failedText->text());
    failedLayout->addWidget(failedText, 0, Qt::AlignHCenter);
    failedLayout->addStretch();
    auto* failedBox = new QWidget;
    auto* failedBoxLayout = new QVBoxLayout(failedBox);
    failedBoxLayout->setContentsMargins(space::xxl, space::xxl, space::xxl, space::xxl);
    failedBoxLayout->addWidget(failed);

    // The order matters: showState() selects loading as page 0 and the failure as page 2 by
    // number.
    m_pages->addWidget(loading);
    m_pages->addWidget(m_scroll);
    m_pages->addWidget(failedBox);
    column->addWidget(m_pages, 1);

    grabGesture(Qt::PinchGesture);
    // Connected before the source is set, so that a change reported during that call is not
    // missed. The direct showState() afterwards shows the right page even if no signal came.
    connect(m_picture, &WebPicture::stateChanged, this, &PictureViewer::showState);
    connect(m_picture, &WebPicture::progressed, this, &PictureViewer::showProgress);
    m_picture->setSource(source);
    showState(m_picture->state());
}

// The viewer is the parent only until the button is added to the bar's layout. The button shows no
// words, so its name goes into both the accessible name and the tooltip.
QToolButton* PictureViewer::barButton(const QString& icon, const QString& name) {
    auto* button = new QToolButton(this);
    button->setIcon(icons::icon(icon, AppTheme::surface, 24));
    button->setIconSize(QSize(24, 24));
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void PictureViewer::showState(WebPicture::State state) {
    switch (state) {
    case WebPicture::State::Loaded:
        // The page is switched before the picture is placed; if the viewport changes size as a
        // result, eventFilter() places the picture again.
        m_pages->setCurrentWidget(m_scroll);
        placePicture();
        break;
    case WebPicture::State::Failed:
    // Having no picture at all is shown like a failed load, so the viewer does not wait for
    // something that will not come.
    case WebPicture::State::Empty:
        m_pages->setCurrentIndex(2);
        break;
    case WebPicture::State::Loading:
        m_pages->setCurrentIndex(0);
        break;
    }
    const bool loaded = state == WebPicture::State::Loaded;
    m_zoomIn->setEnabled(loaded);
    m_zoomOut->setEnabled(loaded);
}

void PictureViewer::showProgress(qint64 received, qint64 total) {
    // Without a size there is no share to show: the spinner alone says it is coming.
    const bool known = total > 0;
    m_progress->setVisible(known);
    if (known)
        m_progress->setValue(int(std::clamp<qint64>(received * 100 / total, 0, 100)));
}

// Takes any factor and brings it into range, so callers can multiply freely. At a limit a further
// step changes nothing and returns early, leaving the scroll position alone.
void PictureViewer::setZoom(double zoom) {
    zoom = std::clamp(zoom, minZoom, maxZoom);
    if (std::abs(zoom - m_zoom) < 1e-9)
        return;
    // Zoom about the middle of what is in view.
    QScrollBar* horizontal = m_scroll->horizontalScrollBar();
    QScrollBar* vertical = m_scroll->verticalScrollBar();
    const QSize view = m_scroll->viewport()->size();
    const QSize before = m_picture->size();
    // The middle of the view as a share of the picture, taken before its size changes. With a
    // picture 800 wide, a view of 400 and the bar at 200 it is (200 + 200) / 800 = 0.5; once the
    // picture is 1000 wide, the bar goes to 0.5 * 1000 - 200 = 300. A picture without size counts
    // as centred.
    const double x = before.width() > 0 ? (horizontal->value() + view.width() / 2.0) / before.width() : 0.5;
    const double y = before.height() > 0 ? (vertical->value() + view.height() / 2.0) / before.height() : 0.5;
    m_zoom = zoom;
    placePicture();
    const QSize after = m_picture->size();
    // Set after placing, as the bars cut a value to their range and the old range may be too
    // short.
    horizontal->setValue(int(x * after.width() - view.width() / 2.0));
    vertical->setValue(int(y * after.height() - view.height() / 2.0));
}

// Steps multiply, so they feel alike at any size: 1, 1.25, 1.5625. One step out undoes one step in
// unless a limit was hit.
void PictureViewer::zoomIn() {
    setZoom(m_zoom * zoomStep);
}

void PictureViewer::zoomOut() {
    setZoom(m_zoom / zoomStep);
}

void PictureViewer::placePicture() {
    const QPixmap pixmap = m_picture->pixmap();
    // Nothing to size yet. m_zoom keeps its value and is applied when the picture has loaded.
    if (pixmap.isNull())
        return;
    // Fitted whole into the view at zoom 1; the picture widget keeps the picture's proportions.
    const QSize view = m_scroll->viewport()->size() - QSize(2, 2);
    // In a viewport of 802 x 602 a 4000 x 3000 picture is fitted to 800 x 600, and zoom 1.25 makes
    // it 1000 x 750; a smaller picture is enlarged to fit as well. The lower bound of 1 x 1 covers
    // a viewport so small that taking off 2 leaves nothing.
    const QSize fitted = pixmap.size().scaled(view.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio);
    m_picture->setFixedSize(std::max(1, int(fitted.width() * m_zoom)),
                            std::max(1, int(fitted.height() * m_zoom)));
    const bool zoomed = m_zoom > minZoom;
    // At the fitted size no bar may appear: it would take room from the viewport, whose resize
    // would fit the picture anew.
    m_scroll->setHorizontalScrollBarPolicy(zoomed ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(zoomed ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// Uses the parent's top-level window, as the parent may be a widget inside it. Over a window of
// 1280 x 800 the dialog is just as large, and its frame, inset by `edge`, is 1260 x 780. Without a
// parent the geometry is left alone.
void PictureViewer::coverWindow() {
    // Covers the window it belongs to; the margin leaves the window visible around it.
    if (QWidget* owner = parentWidget())
        setGeometry(QRect(owner->window()->mapToGlobal(QPoint(0, 0)), owner->window()->size()));
}

// Takes the window's place before the base class handles the event, so the dialog does not first
// appear elsewhere. Showing the viewer again installs the filter again, which Qt treats as moving
// it, not as adding a second one.
void PictureViewer::showEvent(QShowEvent* event) {
    coverWindow();
    if (QWidget* owner = parentWidget())
        owner->window()->installEventFilter(this);
    QDialog::showEvent(event);
    // Keys go to the picture first: arrows pan, +/- zoom; no bar button starts out highlighted.
    m_scroll->setFocus();
    placePicture();
}

void PictureViewer::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Plus:
    // On many keyboards plus is Shift with the equals key, so the key works without Shift too.
    case Qt::Key_Equal:
        zoomIn();
        return;
    case Qt::Key_Minus:
        zoomOut();
        return;
    case Qt::Key_0:
        setZoom(minZoom);
        return;
    default:
        // Leaves the rest to the dialog, such as Escape, which closes it.
        QDialog::keyPressEvent(event);
    }
}

bool PictureViewer::event(QEvent* event) {
    if (event->type() == QEvent::Gesture) {
        auto* gestures = static_cast<QGestureEvent*>(event);
        if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
            // scaleFactor() is the change since the last pinch event, not since the pinch began,
            // so it is multiplied onto the current zoom.
            if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
                setZoom(m_zoom * pinch->scaleFactor());
            gestures->accept(pinch);
            return true;
        }
    }
    if (event->type() == QEvent::Resize)
        placePicture();
    return QDialog::event(event);
}

// Serves two watched objects: the owning window, whose events are only observed and passed on, and
// the viewport, where returning true keeps an event from the scroll area.
bool PictureViewer::eventFilter(QObject* watched, QEvent* event) {
    if (parentWidget() && watched == parentWidget()->window()) {
        // The window moved or changed size under the open viewer: follow it.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
            coverWindow();
        return QDialog::eventFilter(watched, event);
    }
    if (watched != m_scroll->viewport())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Wheel: {
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        // A full notch of 120 zooms by 1.25 and one of -120 by 0.8; a touchpad's 60 gives the
        // square root of 1.25, about 1.118, so two halves make one notch. The event is consumed
        // even without vertical movement, so the wheel never scrolls.
        if (delta != 0)
            setZoom(m_zoom * std::pow(zoomStep, double(delta) / wheelNotch));
        return true;
    }
    case QEvent::NativeGesture: {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The value is a small relative change: 0.1 enlarges by a tenth.
            setZoom(m_zoom * (1.0 + gesture->value()));
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_dragging = true;
            // Kept in viewport coordinates, which do not shift when the picture scrolls beneath
            // the pointer.
            m_dragFrom = mouse->position().toPoint();
            m_scroll->viewport()->setCursor(Qt::ClosedHandCursor);
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_dragging) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            const QPoint moved = at - m_dragFrom;
            // Moving the start along makes each step relative to the last one, so distance dragged
            // past the picture's edge is not saved up and turning back moves it at once.
            m_dragFrom = at;
            // Subtracted so the picture follows the hand: 15 to the right lowers the bar's value
            // by 15.
            m_scroll->horizontalScrollBar()->setValue(m_scroll->horizontalScrollBar()->value() - moved.x());
            m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->value() - moved.y());
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragging) {
            m_dragging = false;
            m_scroll->viewport()->setCursor(Qt::OpenHandCursor);
            return true;
        }
        break;
    case QEvent::Resize:
        // Fits the picture to the new size but does not consume the event, as the scroll area
        // needs it for its own layout.
        placePicture();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
