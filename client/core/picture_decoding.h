#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// Pictures that come from outside (the backend or any web address) are decoded only as the formats
// a party can upload, chosen by the file's first bytes. Letting Qt guess would hand the bytes to
// every installed image plugin, SVG's XML parser included, whatever the server claims they are.
namespace pictures {

// A side longer than this in a picture's header is refused before any pixel is decoded.
constexpr int maxDeclaredSide = 8000;
// The most one decoded picture may take, in MiB; an 8,000 px square in 32-bit colour fits.
constexpr int allocationLimitMiB = 256;

// "png" (APNG too), "jpeg", "gif", "webp", "bmp" or "tiff" from the first bytes, or empty for
// anything else.
QByteArray formatOf(const QByteArray& bytes);

// The picture no larger than it takes to cover `cover` (device pixels) when drawn cropped to fill
// it, never enlarged, and at most `maxSide` on its longer side; an empty `cover` asks for its whole
// size. A null image when the bytes are not one of the formats above, declare a size over the cap,
// or do not decode. `whole`, when given, says whether the picture came out at its own size.
QImage decode(const QByteArray& bytes, QSize cover, int maxSide, bool* whole = nullptr);

} // namespace pictures
