#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

// Material icons, drawn from the bundled icon font by code point.
namespace icons {

// The glyph of a Material icon name ("dashboard", "qr_code_scanner", ...): its code point where known,
// else the name itself, which the icon font turns into the icon by ligature.
QString glyph(const QString& name);

// A label showing one icon at `pixelSize` in `color`.
QLabel* label(const QString& name, int pixelSize, const QColor& color, QWidget* parent = nullptr);

// Turns an existing label into that icon, for a panel that changes its icon in place.
void show(QLabel* label, const QString& name, int pixelSize, const QColor& color);

// An icon rendered from the font, for buttons and actions.
QIcon icon(const QString& name, const QColor& color, int pixelSize = 24);

} // namespace icons
