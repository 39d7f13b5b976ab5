#include "core/picture_decoding.h"

#include <QBuffer>
#include <QImageReader>

namespace pictures {

QByteArray formatOf(const QByteArray& bytes) {
    const auto startsWith = [&](const char* magic, qsizetype size, qsizetype at = 0) {
        return bytes.size() >= at + size && bytes.mid(at, size) == QByteArray::fromRawData(magic, size);
    };
    if (startsWith("\x89PNG\r\n\x1a\n", 8))
        return "png";
    if (startsWith("\xff\xd8\xff", 3))
        return "jpeg";
    if (startsWith("GIF87a", 6) || startsWith("GIF89a", 6))
        return "gif";
    if (startsWith("RIFF", 4) && startsWith("WEBP", 4, 8))
        return "webp";
    // A BMP file header is 14 bytes before its info header.
    if (startsWith("BM", 2) && bytes.size() > 26)
        return "bmp";
    if (startsWith("II*\0", 4) || startsWith("MM\0*", 4))
        return "tiff";
    return {};
}

QImage decode(const QByteArray& bytes, QSize cover, int maxSide, bool* whole) {
    // Qt's limit is process-wide: set once, before the first picture, from whichever thread gets here.
    static const bool limited = [] {
        QImageReader::setAllocationLimit(allocationLimitMiB);
        return true;
    }();
    Q_UNUSED(limited);

    const QByteArray format = formatOf(bytes);
    if (format.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Only the plugin of the format its first bytes name; never a second guess by content.
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > maxDeclaredSide || size.height() > maxDeclaredSide)
        return {};
    QSize target = size;
    if (!cover.isEmpty()) {
        const QSize covering = size.scaled(cover, Qt::KeepAspectRatioByExpanding);
        if (covering.width() < size.width())
            target = covering;
    }
    if (target.width() > maxSide || target.height() > maxSide)
        target = target.scaled(maxSide, maxSide, Qt::KeepAspectRatio);
    target = target.expandedTo(QSize(1, 1));
    if (target != size)
        reader.setScaledSize(target);
    if (whole)
        *whole = target == size;
    return reader.read();
}

} // namespace pictures
