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

QImage decode(const QByteArray& bytes, int maxSide) {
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
    if (size.width() > maxSide || size.height() > maxSide)
        reader.setScaledSize(size.scaled(maxSide, maxSide, Qt::KeepAspectRatio));
    return reader.read();
}

} // namespace pictures
