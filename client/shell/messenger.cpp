/*
 * Shows short messages as child widgets laid over a host window. Snackbars wait in a queue and
 * appear one at a time, each removed by a timer that then brings up the next. A banner does not
 * queue: a new one replaces the old, and it has a timer of its own. Both are positioned by one
 * layout routine, which runs when a message appears and again whenever the host is resized. The
 * QPointer members double as the record of what is open, since deleting a widget clears them.
 */
#include "shell/messenger.h"

#include "theme/app_theme.h"
#include "widgets/card.h"

#include <QEvent>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {
// Messages can carry a server's text of any length; past this they are shown cut, with an ellipsis.
constexpr qsizetype readableLength = 300;

// The result never exceeds 300 UTF-16 units, ellipsis included. A text of 300 comes back whole,
// while one of 301 is cut to its first 299 plus the ellipsis, or to 298 if the 299th is the first
// half of a surrogate pair.
QString readable(const QString& text) {
    if (text.size() <= readableLength)
        return text;
    qsizetype end = readableLength - 1;
    if (text.at(end - 1).isHighSurrogate())
        --end; // never split a character such as an emoji in two
    return text.left(end) + QChar(0x2026);
}
// A titled banner in the colour its caller chose, with rounded corners, painted rather than styled so
// that any colour of the theme needs no style sheet of its own.
class BannerFrame : public QFrame {
public:
    BannerFrame(const QColor& colour, QWidget* parent)
        : QFrame(parent)
        , m_colour(colour) {}

protected:
    // Replaces QFrame's own painting completely, so no frame or style background is drawn beneath
    // the colour.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        cards::paint(painter, rect(), cards::smallRadius, 0, m_colour);
    }

private:
    QColor m_colour;
};

} // namespace

Messenger::Messenger(QWidget& host, QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_snackTimer(new QTimer(this))
    , m_bannerTimer(new QTimer(this)) {
    m_snackTimer->setSingleShot(true);
    m_bannerTimer->setSingleShot(true);
    // The delete has to come first: it clears m_snack, which tells showSnack that the place is
    // free. If the queue is empty, showNext does nothing and the place stays free.
    connect(m_snackTimer, &QTimer::timeout, this, [this] {
        delete m_snack;
        showNext();
    });
    connect(m_bannerTimer, &QTimer::timeout, this, &Messenger::closeBanner);
    // The host knows nothing of the messages on it, so its resize events are watched from here to
    // keep them in place.
    m_host.installEventFilter(this);
}

// A title decides for a banner whatever the tone. Failure then picks the error colour, while
// Success and Plain share the brand colour.
void Messenger::tell(const Notice& notice) {
    if (!notice.title.isEmpty()) {
        showBanner(notice.title, notice.text,
                   notice.tone == Notice::Tone::Failure ? AppTheme::error : AppTheme::brand);
        return;
    }
    switch (notice.tone) {
    case Notice::Tone::Success:
        showSnack(notice.text, Look::Success);
        return;
    case Notice::Tone::Failure:
        showSnack(notice.text, Look::Failure);
        return;
    case Notice::Tone::Plain:
        break;
    }
    showSnack(notice.text);
}

// Queued even when nothing is showing, so there is a single path to the screen. Of three calls in
// a row at the default 4000 ms, the first shows at once, the second after about 4 seconds and the
// third after about 8.
void Messenger::showSnack(const QString& text, Look look, int width) {
    m_waiting.enqueue({text, look, width});
    if (!m_snack)
        showNext();
}

// Expects the previous label to be gone already: it overwrites m_snack without deleting what it
// pointed to.
void Messenger::showNext() {
    if (m_waiting.isEmpty())
        return;
    const Snack next = m_waiting.dequeue();
    // Kept as members because place() needs them again on a later resize, when the queue entry no
    // longer exists.
    m_snackLook = next.look;
    m_snackWidth = next.width;
    auto* label = new QLabel(&m_host);
    label->setTextFormat(Qt::PlainText);
    label->setText(readable(next.text));
    label->setWordWrap(true);
    label->setAccessibleName(label->text());
    label->setAccessibleDescription(QStringLiteral("message"));
    static const QHash<Look, QString> looks{{Look::Default, QString()},
                                            {Look::Floating, QStringLiteral("floating")},
                                            {Look::Success, QStringLiteral("success")},
                                            {Look::Failure, QStringLiteral("error")},
                                            {Look::Brand, QStringLiteral("brand")}};
    label->setProperty("role", QStringLiteral("snack"));
    label->setProperty("look", looks.value(next.look));
    m_snack = label;
    // Positioned before it is shown, so it does not flash up in a corner first. raise() then puts
    // it above the host's other children.
    place();
    label->show();
    label->raise();
    // The duration is read at this moment, so a change through setSnackDuration affects the next
    // snackbar and not the one on screen.
    m_snackTimer->start(m_snackMilliseconds);
    // Sent last, once the label is in place, so a slot that asks for currentSnack gets this
    // message.
    Q_EMIT snackShown(next.text, next.look);
}

void Messenger::showBanner(const QString& title, const QString& message, const QColor& background, Edge edge,
                           int milliseconds) {
    // Removes the open banner and its countdown first, so no more than one banner exists and the
    // new one gets its full time.
    closeBanner();
    auto* banner = new BannerFrame(background, &m_host);
    banner->setObjectName(QStringLiteral("titledBanner"));
    AppTheme::setRole(banner, AppTheme::Role::banner);
    auto* layout = new QVBoxLayout(banner);
    layout->setContentsMargins(space::lgPlus, space::md, space::lgPlus, space::md);
    layout->setSpacing(space::hair);
    auto* heading = new QLabel(banner);
    heading->setTextFormat(Qt::PlainText);
    heading->setText(readable(title));
    heading->setFont(AppTheme::font(TextSize::bodyLarge, QFont::Bold));
    auto* body = new QLabel(banner);
    body->setTextFormat(Qt::PlainText);
    body->setText(readable(message));
    body->setWordWrap(true);
    layout->addWidget(heading);
    layout->addWidget(body);
    cards::raise(banner, cards::smallRadius, cards::floatingElevation);
    banner->setAccessibleName(heading->text());
    m_banner = banner;
    m_bannerEdge = edge;
    place();
    banner->show();
    banner->raise();
    m_bannerTimer->start(milliseconds);
    Q_EMIT bannerShown(title, message);
}

// Serves both the timer and outside callers. Stopping the timer keeps an old countdown from
// closing a later banner early.
bool Messenger::closeBanner() {
    m_bannerTimer->stop();
    if (!m_banner)
        return false;
    delete m_banner;
    return true;
}

// The text as displayed, so a long message comes back cut, unlike in the snackShown signal. Empty
// when no snackbar is open.
QString Messenger::currentSnack() const {
    return m_snack ? m_snack->text() : QString();
}

bool Messenger::bannerOpen() const {
    return m_banner;
}

void Messenger::place() {
    const int width = m_host.width();
    const int height = m_host.height();
    if (m_snack) {
        const bool floating = m_snackLook != Look::Default;
        const int margin = floating ? 16 : 0;
        // On a host 1000 wide, a floating snack of the usual width gets 640 and starts at x 180.
        // On one 400 wide it gets 368 and starts at 16. The Default look ignores the requested
        // width and spans the host.
        const int snackWidth =
            floating ? std::min(width - 2 * margin, m_snackWidth > 0 ? m_snackWidth : 640) : width;
        const int snackHeight = m_snack->heightForWidth(snackWidth);
        const int x = floating ? (width - snackWidth) / 2 : 0;
        m_snack->setGeometry(x, height - snackHeight - margin, snackWidth, std::max(snackHeight, 44));
    }
    if (m_banner) {
        const int bannerWidth = std::min(width - 32, 560);
        // heightForWidth gives the height of the wrapped text at this width, but is not positive
        // where a widget offers no such height. The size hint stands in then.
        const int bannerHeight = m_banner->heightForWidth(bannerWidth) > 0
                                     ? m_banner->heightForWidth(bannerWidth)
                                     : m_banner->sizeHint().height();
        const int y = m_bannerEdge == Edge::Top ? 16 : height - bannerHeight - 16;
        m_banner->setGeometry((width - bannerWidth) / 2, y, bannerWidth, bannerHeight);
    }
}

// Acts on the resize without consuming it: the base class returns false, so the host still handles
// its own event.
bool Messenger::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_host && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}
