#pragma once

#include "core/json.h"

#include <QByteArray>
#include <QString>

namespace statement {

// Unicode text in the standard PDF fonts' WinAnsi (CP1252) encoding; every character the font
// cannot draw becomes "?", so nothing disappears without a trace.
QByteArray toWinAnsi(const QString& text);

// The "Kivora History" statement of the wallet records (in the order given) as PDF bytes: A4
// portrait, 2 cm margins, standard Helvetica not embedded, one grid table flowing over as many
// pages as it needs. Empty bytes and `error` set when libharu fails.
QByteArray kivoraHistoryPdf(const Json& records, QString* error = nullptr);

} // namespace statement
