#pragma once

#include "core/json.h"

#include <QByteArray>
#include <QString>

namespace statement {

// The "Kivora History" statement of the wallet records (in the order given) as PDF bytes: A4
// portrait, 2 cm margins, standard Helvetica not embedded, one grid table flowing over as many
// pages as it needs. Empty bytes and `error` set when libharu fails.
QByteArray kivoraHistoryPdf(const Json& records, QString* error = nullptr);

} // namespace statement
