#include "theme/icons.h"

#include "theme/app_theme.h"

#include <QCoreApplication>
#include <QFile>
#include <QGlyphRun>
#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QRawFont>

namespace icons {

QString glyph(const QString& name) {
    static const QHash<QString, char16_t> codes = {
        {QStringLiteral("dashboard"), 0xe871},
        {QStringLiteral("group"), 0xe7ef},
        {QStringLiteral("qr_code_scanner"), 0xf206},
        {QStringLiteral("shopping_cart"), 0xe8cc},
        {QStringLiteral("local_offer"), 0xe54e},
        {QStringLiteral("campaign"), 0xef49},
        {QStringLiteral("hub"), 0xe9f4},
        {QStringLiteral("people"), 0xe7fb},
        {QStringLiteral("payments"), 0xef63},
        {QStringLiteral("account_balance"), 0xe84f},
        {QStringLiteral("analytics"), 0xef3e},
        {QStringLiteral("celebration"), 0xea65},
        {QStringLiteral("notifications_active"), 0xe7f7},
        {QStringLiteral("info"), 0xe88e},
        {QStringLiteral("person"), 0xe7fd},
        {QStringLiteral("person_outline"), 0xe7ff},
        {QStringLiteral("logout"), 0xe9ba},
        {QStringLiteral("phone"), 0xe0cd},
        {QStringLiteral("lock"), 0xe897},
        {QStringLiteral("visibility"), 0xe8f4},
        {QStringLiteral("visibility_off"), 0xe8f5},
        {QStringLiteral("search"), 0xe8b6},
        {QStringLiteral("clear"), 0xe14c},
        {QStringLiteral("close"), 0xe5cd},
        {QStringLiteral("delete"), 0xe872},
        {QStringLiteral("delete_outline"), 0xe92e},
        {QStringLiteral("arrow_back"), 0xe5c4},
        {QStringLiteral("check_circle"), 0xe86c},
        {QStringLiteral("qr_code_2"), 0xe00a},
        {QStringLiteral("qr_code"), 0xef6b},
        {QStringLiteral("history"), 0xe889},
        {QStringLiteral("trending_up"), 0xe8e5},
        {QStringLiteral("trending_down"), 0xe8e3},
        {QStringLiteral("account_balance_wallet"), 0xe850},
        {QStringLiteral("picture_as_pdf"), 0xe415},
        {QStringLiteral("warning"), 0xe002},
        {QStringLiteral("warning_amber"), 0xf083},
        {QStringLiteral("error"), 0xe000},
        {QStringLiteral("dangerous"), 0xe99a},
        {QStringLiteral("today"), 0xe8df},
        {QStringLiteral("calendar_today"), 0xe935},
        {QStringLiteral("date_range"), 0xe916},
        {QStringLiteral("calendar_month"), 0xebcc},
        {QStringLiteral("bar_chart"), 0xe26b},
        {QStringLiteral("star"), 0xe838},
        {QStringLiteral("add_shopping_cart"), 0xe854},
        {QStringLiteral("monetization_on"), 0xe263},
        {QStringLiteral("refresh"), 0xe5d5},
        {QStringLiteral("currency_rupee"), 0xeaf7},
        {QStringLiteral("receipt"), 0xe8b0},
        {QStringLiteral("shopping_bag"), 0xf1cc},
        {QStringLiteral("badge"), 0xea67},
        {QStringLiteral("add"), 0xe145},
        {QStringLiteral("save"), 0xe161},
        {QStringLiteral("arrow_downward"), 0xe5db},
        {QStringLiteral("arrow_upward"), 0xe5d8},
        {QStringLiteral("expand_more"), 0xe5cf},
        {QStringLiteral("expand_less"), 0xe5ce},
    };
    // Names outside the table are drawn by the font's own ligature for the name.
    const auto it = codes.constFind(name);
    return it == codes.constEnd() ? name : QString(QChar(*it));
}

QLabel* label(const QString& name, int pixelSize, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    show(label, name, pixelSize, color);
    return label;
}

void show(QLabel* label, const QString& name, int pixelSize, const QColor& color) {
    label->setText(glyph(name));
    // The application style sheet names the text typeface for every widget, which would win over
    // setFont; the icon font is therefore named in the label's own style sheet.
    label->setStyleSheet(QStringLiteral("QLabel { font-family: \"%1\"; font-size: %2px; color: %3;"
                                        " background: transparent; }")
                             .arg(AppTheme::iconFamily())
                             .arg(pixelSize)
                             .arg(color.name(QColor::HexArgb)));
    label->setAlignment(Qt::AlignCenter);
    label->setAccessibleName(name);
}

namespace {

// The bundled icon font itself, at one pixel size. A system may carry its own copy of the family
// (Debian installs it as WOFF2 too), and font matching then takes that copy: decompressing it
// costs about 10 ms on the first icon, before the first page can paint. The bundled file is
// the same font, so the glyphs are the same pixels.
QRawFont bundledFont(int pixelSize) {
    static const QByteArray data = [] {
        QFile file(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // Reading the font file costs more than drawing a glyph, so each size is read once. A font
    // engine must not outlive the application: the sizes are let go of as it ends.
    static QHash<int, QRawFont> sizes;
    static const bool releasedAtTheEnd = [] {
        qAddPostRoutine([] { sizes.clear(); });
        return true;
    }();
    Q_UNUSED(releasedAtTheEnd);
    if (const auto found = sizes.constFind(pixelSize); found != sizes.constEnd())
        return *found;
    return *sizes.insert(pixelSize, QRawFont(data, pixelSize));
}

// Draws one glyph centred in the square as QPainter::drawText does with Qt::AlignCenter; false
// when the bundled font cannot draw it (a ligature name), for drawText to do it.
bool drawBundled(QPainter& painter, const QString& text, int pixelSize) {
    if (text.size() != 1)
        return false;
    const QRawFont font = bundledFont(pixelSize);
    if (!font.isValid())
        return false;
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    if (glyphs.size() != 1 || glyphs.first() == 0)
        return false;
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    run.setPositions({QPointF(0, 0)});
    const qreal width = font.advancesForGlyphIndexes(glyphs).constFirst().x();
    const qreal height = font.ascent() + font.descent();
    painter.drawGlyphRun(QPointF((pixelSize - width) / 2, (pixelSize - height) / 2 + font.ascent()), run);
    return true;
}

} // namespace

QIcon icon(const QString& name, const QColor& color, int pixelSize) {
    QPixmap pixmap(pixelSize * 2, pixelSize * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(color);
    const QString text = glyph(name);
    if (!drawBundled(painter, text, pixelSize)) {
        painter.setFont(AppTheme::iconFont(pixelSize));
        painter.drawText(QRect(0, 0, pixelSize, pixelSize), Qt::AlignCenter, text);
    }
    return QIcon(pixmap);
}

} // namespace icons
