#pragma once

#include <QString>

// The five fields of a sale, filled by a scan or typed.
struct SaleForm {
    QString contact;
    QString amount;
    QString billno;
    QString partyCode;
    QString buyingItem;
};

// What one scan said. Kept apart from the page so that it can be read, and tried with any text,
// without a window.
struct ScanReading {
    enum class Kind {
        Object,    // a JSON object: the five fields by their names in the backend's sale
        Labelled,  // "Contact Number:-..." lines
        PartyCode, // anything else: a bare party code; only `form.partyCode` is set
    };
    Kind kind = Kind::PartyCode;
    SaleForm form;
};

namespace qrScan {

ScanReading read(const QString& text);

// The value after `label` up to the next of the five labels or the end, trimmed; empty when absent.
QString labelValue(const QString& text, const QString& label);

} // namespace qrScan
