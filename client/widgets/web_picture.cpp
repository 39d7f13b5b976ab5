#include "widgets/web_picture.h"

#include "core/picture_decoding.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/spinner.h"

#include <QCache>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <QCoroFuture>

namespace {

// A decoded picture of the session, by address, and whether it is whole (decoded at its own size,
// so it serves any size shown) or scaled for a smaller cover.
struct Kept {
    QPixmap pixmap;
    bool whole;
};

// The cost is the picture's size in KiB, so the store holds at most about 64 MiB of pixels and
// drops the least recently used beyond that.
QCache<QString, Kept>& cache() {
    static QCache<QString, Kept> pictures(64 * 1024);
    return pictures;
}

int costOf(const QPixmap& pixmap) {
    // Four bytes a pixel: 2048 by 2048 costs 16384 KiB, a quarter of the store. The minimum of 1
    // keeps tiny pictures from counting as free, and qint64 keeps the product from overflowing.
    return std::max(1, int(qint64(pixmap.width()) * pixmap.height() * 4 / 1024));
}

// Whether `pixmap` covers `cover` drawn cropped to fill it.
bool covers(const QPixmap& pixmap, QSize cover) {
    return !cover.isEmpty() && pixmap.width() >= cover.width() && pixmap.height() >= cover.height();
}

// Two threads decode every picture of the program off the user-interface thread: a decode holds
// the whole picture for a moment, so a list of large photos must not decode them all at once. The
// pool goes with the application, while Qt is still whole, rather than waiting for its threads
// among the static destructors at the very end of the process.
QThreadPool& decoders() {
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(2);
    }
    return *pool;
}

struct Decoded {
    QImage image;
    bool whole = false;
};

Decoded decode(const QByteArray& bytes, QSize cover) {
    Decoded decoded;
    decoded.image = pictures::decode(
        bytes, cover, cover.isEmpty() ? WebPicture::maxFullSide : WebPicture::maxSide, &decoded.whole);
    return decoded;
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
    if (source == m_source && m_state != State::Empty)
        return;
    m_source = source;
    m_url = m_loader.address(source);
    m_pixmap = {};
    ++m_generation;
    if (m_url.isEmpty()) {
        setState(State::Empty);
        return;
    }
    const QSize wanted = cover();
    if (const Kept* kept = cache().object(m_url); kept && (kept->whole || covers(kept->pixmap, wanted))) {
        m_pixmap = kept->pixmap;
        m_whole = kept->whole;
        m_decodedFor = wanted;
        setState(State::Loaded);
        return;
    }
    setState(State::Loading);
    load(m_url);
}

QSize WebPicture::cover() const {
    if (m_wholePicture)
        return {};
    return (QSizeF(size()) * devicePixelRatioF()).toSize().expandedTo(QSize(1, 1));
}

QCoro::Task<> WebPicture::load(QString url, bool sharpen) {
    const int generation = m_generation;
    QPointer self(this);
    MediaLoader::Progress progress = [self, generation](qint64 received, qint64 total) {
        if (self && generation == self->m_generation)
            Q_EMIT self->progressed(received, total);
    };
    const MediaReply reply = co_await m_loader.fetch(url, progress);
    if (!self || generation != m_generation)
        co_return;
    // A sharper copy that cannot be had leaves the picture shown as it is.
    if (!reply.ok()) {
        if (!sharpen)
            setState(State::Failed);
        co_return;
    }
    const QSize wanted = cover();
    QFuture<Decoded> decoding = QtConcurrent::run(&decoders(), decode, reply.body, wanted);
    const Decoded decoded = co_await decoding;
    if (!self || generation != m_generation)
        co_return;
    if (decoded.image.isNull()) {
        if (!sharpen)
            setState(State::Failed);
        co_return;
    }
    m_pixmap = QPixmap::fromImage(decoded.image);
    m_whole = decoded.whole;
    m_decodedFor = wanted;
    cache().insert(url, new Kept{m_pixmap, m_whole}, costOf(m_pixmap));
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
    // Grown well past what the picture was decoded for (a layout that settled after it came, a
    // wider window): load it again at the new size. Small changes keep the picture shown.
    const QSize wanted = cover();
    if (m_state == State::Loaded && !m_whole && !wanted.isEmpty() && !covers(m_pixmap, wanted) &&
        (wanted.width() > m_decodedFor.width() * 5 / 4 || wanted.height() > m_decodedFor.height() * 5 / 4)) {
        ++m_generation;
        load(m_url, true);
    }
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
