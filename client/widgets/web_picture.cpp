/*
 * Shows one picture at a time, taken from a session-wide cache or fetched and decoded by a
 * coroutine. setSource clears the old picture and raises the generation number; a cached picture
 * is shown at once, otherwise load fetches the bytes, decodes them on a worker thread and stores
 * the result. After each wait load compares its generation with the current one, so an overtaken
 * load changes nothing. Changes of state go through setState, which updates the child widgets
 * before it emits stateChanged.
 */
#include "widgets/web_picture.h"

#include "core/picture_decoding.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/spinner.h"

#include <QCache>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <QCoroFuture>

namespace {

// Decoded pictures of the session by address; the cost is the picture's size in KiB, so the store
// holds at most about 64 MiB of pixels and drops the least recently used beyond that.
QCache<QString, QPixmap>& cache() {
    static QCache<QString, QPixmap> pictures(64 * 1024);
    return pictures;
}

int costOf(const QPixmap& pixmap) {
    // Four bytes a pixel: 2048 by 2048 costs 16384 KiB, a quarter of the store. The minimum of 1
    // keeps tiny pictures from counting as free, and qint64 keeps the product from overflowing.
    return std::max(1, int(qint64(pixmap.width()) * pixmap.height() * 4 / 1024));
}

// Runs off the user-interface thread: a large picture takes a moment to decode.
QImage decode(const QByteArray& bytes) {
    return pictures::decode(bytes, WebPicture::maxSide);
}

} // namespace

WebPicture::WebPicture(MediaLoader loader, QWidget* parent)
    : QWidget(parent)
    , m_loader(std::move(loader))
    , m_spinner(new Spinner(this, 24))
    , m_fallback(new QWidget(this))
    , m_fallbackIcon(icons::label(QStringLiteral("broken_image"), 36, AppTheme::faint))
    , m_fallbackText(new QLabel) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    auto* fallbackLayout = new QVBoxLayout(m_fallback);
    fallbackLayout->setAlignment(Qt::AlignCenter);
    fallbackLayout->addWidget(m_fallbackIcon, 0, Qt::AlignHCenter);
    fallbackLayout->addWidget(m_fallbackText, 0, Qt::AlignHCenter);
    m_fallbackText->setTextFormat(Qt::PlainText);
    m_fallbackText->setProperty("role", QStringLiteral("muted"));
    m_fallbackText->setAlignment(Qt::AlignCenter);
    m_fallbackText->setWordWrap(true);
    m_fallbackIcon->hide();
    m_spinner->hide();
    m_fallback->hide();
    setAccessibleName(tr("Picture"));
}

void WebPicture::setFallback(const QString& text, const QString& iconName) {
    m_fallbackText->setText(text);
    if (!iconName.isEmpty())
        m_fallbackIcon->setText(icons::glyph(iconName));
    m_fallbackIcon->setVisible(!iconName.isEmpty());
    m_fallback->setVisible(m_state == State::Failed && !text.isEmpty());
}

void WebPicture::setCornerRadius(int radius) {
    m_radius = radius;
    update();
}

void WebPicture::clearCache() {
    cache().clear();
}

void WebPicture::setSource(const QString& source) {
    // This also holds after a failure: setting the same source again does not retry, but setting
    // an empty one in between does.
    if (source == m_source && m_state != State::Empty)
        return;
    m_source = source;
    m_url = m_loader.address(source);
    m_pixmap = {};
    // Raised before the early returns below, so a load still running is discarded even when the
    // new source is empty or cached.
    ++m_generation;
    if (m_url.isEmpty()) {
        setState(State::Empty);
        return;
    }
    if (const QPixmap* kept = cache().object(m_url)) {
        // A copy, because the cache owns its entry and may drop it later; the copy shares the
        // pixel data.
        m_pixmap = *kept;
        setState(State::Loaded);
        return;
    }
    setState(State::Loading);
    load(m_url);
}

// The caller drops the returned task and the coroutine runs on by itself. The url is taken by
// value because m_url can change while it waits.
QCoro::Task<> WebPicture::load(QString url) {
    const int generation = m_generation;
    QPointer self(this);
    MediaLoader::Progress progress = [self, generation](qint64 received, qint64 total) {
        if (self && generation == self->m_generation)
            Q_EMIT self->progressed(received, total);
    };
    const MediaReply reply = co_await m_loader.fetch(url, progress);
    // The widget may have been destroyed during the wait, so self is tested before any member is
    // read.
    if (!self || generation != m_generation)
        co_return;
    if (!reply.ok()) {
        setState(State::Failed);
        co_return;
    }
    QFuture<QImage> decoding = QtConcurrent::run(decode, reply.body);
    const QImage image = co_await decoding;
    if (!self || generation != m_generation)
        co_return;
    if (image.isNull()) {
        setState(State::Failed);
        co_return;
    }
    // The worker hands back a QImage because a QPixmap belongs on the user-interface thread.
    m_pixmap = QPixmap::fromImage(image);
    // The cache takes ownership of the new QPixmap.
    cache().insert(url, new QPixmap(m_pixmap), costOf(m_pixmap));
    setState(State::Loaded);
}

void WebPicture::setState(State state) {
    m_state = state;
    m_spinner->setVisible(state == State::Loading);
    m_fallback->setVisible(state == State::Failed && !m_fallbackText->text().isEmpty());
    setAccessibleDescription(state == State::Failed ? m_fallbackText->text() : QString());
    placeChildren();
    update();
    Q_EMIT stateChanged(state);
}

void WebPicture::placeChildren() {
    const QSize spin = m_spinner->sizeHint();
    // The spinner has no layout and is centred by hand: in a widget of 100 by 60 a 24-pixel
    // spinner lands at (38, 18).
    m_spinner->setGeometry(QRect(QPoint((width() - spin.width()) / 2, (height() - spin.height()) / 2), spin));
    m_fallback->setGeometry(rect());
}

void WebPicture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

void WebPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.setClipPath(clip);
    // The pixmap is null in every state but Loaded, so the grey lies behind the spinner and the
    // fallback.
    if (m_pixmap.isNull()) {
        painter.fillPath(clip, AppTheme::pageGrey);
        return;
    }
    // Cropped to fill: scale until both sides are covered, then centre.
    const QSize scaled = m_pixmap.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    // A 400 by 200 picture in a 100 by 100 widget scales to 200 by 100 and starts at x = -50,
    // losing 50 pixels on each side.
    const QRect target(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
    painter.drawPixmap(target, m_pixmap);
}
