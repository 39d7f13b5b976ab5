/*
 * Lets the user choose one picture or video file through a button and shows the choice in that
 * button. A press runs choose(), which awaits the chooser or the file dialog and hands the answer
 * to setPath(); that stores the path, has showPath() bring the button in line with it, then emits
 * pathChanged. showPath() derives text, icon, accessible name and preview from the path, look,
 * kind and preview height, so a change of look, path or preview height leads to a call of it. For
 * the Upload and Disc looks it leaves the decoded picture in SlotButton, whose paintEvent() draws
 * it.
 */
#include "widgets/picture_field.h"

#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextDocument>
#include <QToolButton>

namespace {

// Decodes only as many pixels as `box` needs, so a 50 MB photograph shows quickly: fitted inside the
// box, or covering it when the picture is to fill a frame of that size.
QPixmap decode(const QString& path, QSize box, Qt::AspectRatioMode mode) {
    QImageReader reader(path);
    // Applies the orientation a camera stored with the photograph, so it is not shown lying on its
    // side.
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // Some formats cannot tell their size before decoding; the picture is then read at full size.
    if (full.isValid()) {
        // A picture that covers a frame is only ever scaled down here; painting scales it up.
        const QSize scaled = full.scaled(box, mode);
        // Covering 1200 x 400, a 4000 x 3000 picture is decoded at 1200 x 900, but a 300 x 200 one
        // would have to grow to 1200 x 800 and so is read as it is. A fitted preview takes the
        // scaled size either way, since it is shown at exactly the size decoded.
        if (mode == Qt::KeepAspectRatio || scaled.width() < full.width())
            reader.setScaledSize(scaled);
    }
    // A file that is missing, damaged or no picture gives a null pixmap, which showPath() takes as
    // the sign to fall back to the file's name.
    const QImage image = reader.read();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

// The picture scaled to cover `target`, centred: what does not fit is cut off.
void paintCovering(QPainter& painter, const QPixmap& picture, const QRectF& target) {
    // A 1200 x 900 picture over a 300 x 100 target becomes 300 x 225 and reaches 62.5 beyond it at
    // the top and at the bottom. The drawing itself is not limited to the target, so the caller
    // must set its clip before the call.
    const QSizeF size = QSizeF(picture.size()).scaled(target.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF placed(target.center() - QPointF(size.width() / 2, size.height() / 2), size);
    painter.drawPixmap(placed, picture, QRectF(picture.rect()));
}

constexpr int uploadRadius = 12;
constexpr int discSide = 100;
// The disc and, around it, room for the focus ring.
constexpr int discButton = discSide + 4;
// Pictures that fill a frame are decoded to cover this much; wider frames scale the rest.
constexpr QSize coverBox(1200, 400);

} // namespace

// The slot's button. The Slot look is the style's own push button with icon and text; the Upload and
// Disc looks keep the text as what is read and found, and paint their content over the style's panel.
class SlotButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    // PictureField writes these fields directly. Writing them does not repaint the button, so
    // whoever changes one must also cause an update().
    PictureField::Look look = PictureField::Look::Slot;
    QPixmap picture; // filling the Upload frame or the Disc, when one is chosen
    QString hint;

protected:
    void paintEvent(QPaintEvent* event) override {
        if (look == PictureField::Look::Slot) {
            QPushButton::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        // With text and icon taken out of the option, the style draws its bare panel. The button's
        // own text() stays set, for accessibility and for paintInvitation() to draw.
        option.text.clear();
        option.icon = QIcon();
        painter.drawControl(QStyle::CE_PushButton, option);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // A null picture under the Upload look means either an empty slot or a file that could not
        // be decoded; in the second case the invitation's words are the file's name, put there by
        // showPath().
        if (look == PictureField::Look::Disc)
            paintDisc(painter);
        else if (picture.isNull())
            paintInvitation(painter);
        else
            paintFilledFrame(painter);
    }

private:
    void paintDisc(QPainter& painter) {
        // The inset of 2 on each side turns the 104 wide button back into a disc of 100, the size
        // the picture was decoded to cover.
        const QRectF disc = QRectF(rect()).adjusted(2, 2, -2, -2);
        QPainterPath round;
        round.addEllipse(disc);
        if (picture.isNull()) {
            painter.fillPath(round, AppTheme::divider);
            const QPixmap mark =
                icons::icon(QStringLiteral("add_a_photo"), AppTheme::muted, 36).pixmap(36, 36);
            painter.drawPixmap(QPointF(disc.center().x() - 18, disc.center().y() - 18), mark);
        } else {
            // The round clip is meant for the picture alone; restoring the painter drops it before
            // the focus ring is drawn over the edge.
            painter.save();
            painter.setClipPath(round);
            paintCovering(painter, picture, disc);
            painter.restore();
        }
        if (hasFocus()) {
            painter.setPen(QPen(AppTheme::brand, 2));
            painter.drawEllipse(disc.adjusted(1, 1, -1, -1));
        }
    }

    // Icon, words and hint, centred one over the other.
    void paintInvitation(QPainter& painter) {
        const QFontMetrics words(font());
        QFont hintFont = font();
        hintFont.setPointSizeF(font().pointSizeF() * 0.8);
        const QFontMetrics hints(hintFont);
        constexpr int mark = 32;
        constexpr int gap = 6;
        const QRect area = rect().adjusted(12, 0, -12, 0);
        // The block's whole height is needed first to centre it. With words 20 high and a hint 16
        // high it is 32 + 6 + 20 + 6 + 16 = 80, so it starts at 20 in a button 120 high; without
        // the hint it is 58 and starts at 31.
        const int height = mark + gap + words.height() + (hint.isEmpty() ? 0 : gap + hints.height());
        int top = (rect().height() - height) / 2;
        painter.drawPixmap(
            area.center().x() - mark / 2, top,
            icons::icon(QStringLiteral("cloud_upload"), AppTheme::brand, mark).pixmap(mark, mark));
        top += mark + gap;
        painter.setPen(AppTheme::inkSoft);
        painter.drawText(QRect(area.left(), top, area.width(), words.height()), Qt::AlignCenter,
                         words.elidedText(text(), Qt::ElideRight, area.width()));
        if (hint.isEmpty())
            return;
        top += words.height() + gap;
        painter.setFont(hintFont);
        painter.setPen(AppTheme::muted);
        painter.drawText(QRect(area.left(), top, area.width(), hints.height()), Qt::AlignCenter,
                         hints.elidedText(hint, Qt::ElideRight, area.width()));
    }

    // The picture fills the frame inside its border, darkening towards the bottom, with the round
    // edit mark at the lower right.
    void paintFilledFrame(QPainter& painter) {
        // The inset keeps the picture off the style's border, and the corner radius shrinks by the
        // same 2 so that both curves stay parallel.
        const QRectF frame = QRectF(rect()).adjusted(2, 2, -2, -2);
        QPainterPath rounded;
        rounded.addRoundedRect(frame, uploadRadius - 2, uploadRadius - 2);
        painter.save();
        painter.setClipPath(rounded);
        paintCovering(painter, picture, frame);
        QLinearGradient shade(frame.topLeft(), frame.bottomLeft());
        // Above the first stop the gradient holds that stop's colour, so in a frame 120 high the
        // change begins 48 below the top and is complete at the bottom edge.
        shade.setColorAt(0.4, AppTheme::faded(AppTheme::ink, 0));
        shade.setColorAt(1.0, AppTheme::faded(AppTheme::ink, 150));
        painter.fillRect(frame, shade);
        painter.restore();
        constexpr int side = 30;
        const QRectF mark(frame.right() - side - 8, frame.bottom() - side - 8, side, side);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::surface);
        painter.drawEllipse(mark);
        // An 18 wide icon in a disc of 30 leaves 12, hence the offset of 6 to centre it.
        painter.drawPixmap(mark.topLeft() + QPointF(6, 6),
                           icons::icon(QStringLiteral("edit"), AppTheme::brand, 18).pixmap(18, 18));
    }
};

// Keeps a reference to `pickers`, which must therefore outlive the field. The closing showPath()
// needs both buttons to exist and puts the field into its empty state.
PictureField::PictureField(const QString& label, Pickers& pickers, Pickers::Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_pickers(pickers)
    , m_kind(kind)
    , m_button(new SlotButton(this))
    , m_remove(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(space::sm);
    m_button->setProperty("role", QStringLiteral("pictureSlot"));
    // The label serves as description until setHint() puts the hint in its place.
    m_button->setAccessibleDescription(label);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setMinimumHeight(m_previewHeight);
    m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_remove->setIcon(icons::icon(QStringLiteral("close"), AppTheme::muted));
    m_remove->setAccessibleName(tr("Remove %1").arg(label));
    m_remove->setToolTip(tr("Remove %1").arg(label));
    m_remove->setAutoRaise(true);
    layout->addWidget(m_button, 1);
    layout->addWidget(m_remove, 0, Qt::AlignTop);
    connect(m_button, &QPushButton::clicked, this, &PictureField::choose);
    connect(m_remove, &QToolButton::clicked, this, &PictureField::clear);
    showPath();
}

// SlotButton is a complete type only in this source file, so the conversion to QPushButton cannot
// be written inline in the header.
QPushButton* PictureField::button() const {
    return m_button;
}

// The look is held twice, here for showPath() and in the button for painting, and both must change
// together. The "look" property is there for the style sheet, which takes notice of a changed
// property only when the button is polished again.
void PictureField::setLook(Look look) {
    m_look = look;
    m_button->look = look;
    m_button->setProperty("look", look == Look::Upload ? QStringLiteral("upload")
                                  : look == Look::Disc ? QStringLiteral("disc")
                                                       : QString());
    if (look == Look::Disc) {
        m_button->setFixedSize(discButton, discButton);
        layout()->setAlignment(m_button, Qt::AlignHCenter);
    }
    AppTheme::repolish(m_button);
    showPath();
}

void PictureField::setHint(const QString& hint) {
    m_button->hint = hint;
    m_button->setAccessibleDescription(hint);
    m_button->update();
}

// Setting the path already held does nothing: no signal, and no fresh decoding even if the file's
// content has changed. The signal comes last, so a receiver finds path() and the button already up
// to date. clear() takes this way too and is silent on an empty field.
void PictureField::setPath(const QString& path) {
    if (path == m_path)
        return;
    m_path = path;
    showPath();
    Q_EMIT pathChanged(m_path);
}

// The preview's box is computed from this height, so a chosen picture has to be decoded again.
void PictureField::setPreviewHeight(int height) {
    m_previewHeight = height;
    m_button->setMinimumHeight(height);
    showPath();
}

QCoro::Task<> PictureField::choose() {
    // The field may be destroyed while the picker is open, and the coroutine would still resume.
    // The guarded pointer lets it notice and leave without touching a member.
    QPointer self(this);
    std::optional<QString> chosen;
    if (m_chooser) {
        chosen = co_await m_chooser();
    } else {
        // The dialog reports a cancel as an empty string and the chooser as no value; both end up
        // as an empty `chosen`, or as an empty path that is treated alike below.
        const QString file = co_await m_pickers.pickFile(m_kind);
        if (!file.isEmpty())
            chosen = file;
    }
    if (!self)
        co_return;
    if (chosen && !chosen->isEmpty())
        setPath(*chosen);
    else if (m_cancelClears)
        clear();
}

// Works from the current members alone, so it may be called at any time and in any state.
void PictureField::showPath() {
    const bool filled = !m_path.isEmpty();
    m_remove->setVisible(filled && m_look != Look::Disc);
    // Cleared before the branches, because those for an empty slot return early and would
    // otherwise leave the last file's tooltip or picture behind.
    m_button->setToolTip({});
    m_button->picture = QPixmap();
    // Polishing is costly, so it happens only when the slot turns from empty to filled or back. On
    // a new button the property is unset, which reads as false and matches an empty path.
    if (m_button->property("filled").toBool() != filled) {
        m_button->setProperty("filled", filled);
        AppTheme::repolish(m_button);
    }
    if (m_look != Look::Slot) {
        m_button->setIcon({});
        if (!filled) {
            // An empty accessible name makes Qt fall back to the button's text, which suits
            // Upload; the Disc has no text and needs a name of its own.
            m_button->setText(m_look == Look::Upload ? tr("Tap to upload %1").arg(m_label) : QString());
            // The disc shows no words: it is read as what it offers.
            m_button->setAccessibleName(m_look == Look::Upload ? QString() : tr("Upload %1").arg(m_label));
            m_button->update();
            return;
        }
        const QSize box = m_look == Look::Disc ? QSize(discSide, discSide) : coverBox;
        // The kind is not asked here: a video simply fails to decode as a picture and is shown by
        // its name.
        m_button->picture = decode(m_path, box, Qt::KeepAspectRatioByExpanding);
        const QString name = QFileInfo(m_path).fileName();
        m_button->setText(m_button->picture.isNull() ? name : QString());
        m_button->setAccessibleName(m_label + QStringLiteral(": ") + name);
        m_button->setToolTip(Qt::convertFromPlainText(name, Qt::WhiteSpaceNoWrap));
        m_button->update();
        return;
    }
    // A preview height of 120 gives a box of 240 x 104, into which a 4000 x 3000 picture fits as
    // 138 x 104.
    const QSize box(m_previewHeight * 2, m_previewHeight - 16);
    if (!filled) {
        m_button->setIcon(icons::icon(m_kind == Pickers::Kind::Image ? QStringLiteral("add_photo_alternate")
                                                                     : QStringLiteral("video_library"),
                                      AppTheme::brand, 32));
        m_button->setIconSize(QSize(32, 32));
        m_button->setText(tr("Upload %1").arg(m_label));
        m_button->setAccessibleName({});
        return;
    }
    const QString name = QFileInfo(m_path).fileName();
    const QPixmap picture =
        m_kind == Pickers::Kind::Image ? decode(m_path, box, Qt::KeepAspectRatio) : QPixmap();
    // Reached by videos, which are never decoded here, and by image files that cannot be read.
    if (picture.isNull()) {
        m_button->setIcon(
            icons::icon(m_kind == Pickers::Kind::Image ? QStringLiteral("image") : QStringLiteral("movie"),
                        AppTheme::brand, 32));
        m_button->setIconSize(QSize(32, 32));
        m_button->setText(name);
        m_button->setAccessibleName({});
    } else {
        m_button->setIcon(picture);
        // The icon size must follow the picture, or it would be shrunk to the 32 x 32 of the signs
        // used above.
        m_button->setIconSize(picture.size());
        m_button->setText({});
        m_button->setAccessibleName(m_label + QStringLiteral(": ") + name);
    }
    // A tooltip guesses markup like a label: a file named "<b>x</b>.png" shows as written.
    m_button->setToolTip(Qt::convertFromPlainText(name, Qt::WhiteSpaceNoWrap));
}
