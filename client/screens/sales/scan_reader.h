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

// Reads one scan. Control characters and the invisible direction marks, embeddings, overrides and
// isolates are taken out before any of it fills a field or a message: a scan could otherwise show a
// bill number or an amount in an order other than the one sent, or carry terminal escapes. Line
// breaks and tabs separate the labelled values and read as a blank inside one. The zero-width
// joiner and non-joiner stay: Indian scripts need them to join letters.
ScanReading read(const QString& text);

// `text` without the characters above; line breaks and tabs stay when `keepBreaks`, else each
// becomes a blank.
QString plain(const QString& text, bool keepBreaks);

// The value after `label` up to the next of the five labels or the end, trimmed; empty when absent.
QString labelValue(const QString& text, const QString& label);

} // namespace qrScan
