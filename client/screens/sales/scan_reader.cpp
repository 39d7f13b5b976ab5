/*
 * Turns the text of one scan into the fields of a sale. The text is first cleaned with its line
 * breaks kept, then tried as a JSON object, then as labelled text if it contains ":-", and is
 * otherwise taken whole as a party code. Each value is cleaned once more on its way into the form,
 * this time with breaks turned to blanks, so no field ends up with a line break or a tab.
 */
#include "screens/sales/scan_reader.h"

#include "core/json.h"

namespace {

const QString contactLabel = QStringLiteral("Contact Number:-");
const QString amountLabel = QStringLiteral("Bill Amount:-");
const QString billnoLabel = QStringLiteral("Bill No:-");
const QString partyCodeLabel = QStringLiteral("Party Code:-");
const QString buyingItemLabel = QStringLiteral("Buying Item:-");
// Must stay below the five constants: globals of one file are initialised in order, so an array
// placed earlier would copy strings not yet constructed.
const QString allLabels[] = {contactLabel, amountLabel, billnoLabel, partyCodeLabel, buyingItemLabel};

bool isDirectionMark(char16_t c) {
    // Embeddings and overrides, isolates, the left-to-right, right-to-left and Arabic letter marks,
    // and the byte-order mark a scanner may send first.
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F ||
           c == 0x061C || c == 0xFEFF;
}

bool isBreak(char16_t c) {
    return c == u'\n' || c == u'\r' || c == u'\t' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 ||
           c == 0x2029;
}

bool isControl(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

} // namespace

namespace qrScan {

QString plain(const QString& text, bool keepBreaks) {
    QString kept;
    kept.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // Breaks are tested before controls, because line feed, carriage return and tab also lie
        // below 0x20 and would otherwise vanish and join two words.
        if (isBreak(c))
            kept += keepBreaks && (c == u'\n' || c == u'\r' || c == u'\t') ? ch : QChar(u' ');
        else if (!isControl(c) && !isDirectionMark(c))
            kept += ch;
    }
    return kept;
}

QString labelValue(const QString& text, const QString& label) {
    const qsizetype at = text.indexOf(label);
    if (at < 0)
        return {};
    const qsizetype start = at + label.size();
    qsizetype end = text.size();
    // The nearest following label ends the value. In "Bill No:-12\nParty Code:-A7" the value
    // starts at 9 and the next label stands at 12, so "12\n" is cut out and trimmed to "12".
    for (const QString& other : allLabels) {
        const qsizetype next = text.indexOf(other, start);
        if (next >= 0 && next < end)
            end = next;
    }
    return plain(text.mid(start, end - start), false).trimmed();
}

ScanReading read(const QString& scanned) {
    const QString text = plain(scanned, true);
    ScanReading reading;
    // Text that does not parse becomes a null value. Neither that nor a bare number is an object,
    // so a numeric party code such as 12345 goes on to the branches below.
    const Json decoded = json::parse(text.toStdString()).value_or(Json());
    if (decoded.is_object()) {
        // A JSON text can hold any character through its escapes.
        auto field = [&](const char* key) { return plain(json::text(json::at(decoded, key)), false); };
        reading.kind = ScanReading::Kind::Object;
        reading.form.contact = field("contact");
        reading.form.amount = field("amount");
        reading.form.billno = field("billno");
        // A null fcode gives way to franchise_code; any other fcode wins, even an empty one.
        reading.form.partyCode =
            json::at(decoded, "fcode").is_null() ? field("franchise_code") : field("fcode");
        reading.form.buyingItem = field("buying_item");
    } else if (text.contains(QStringLiteral(":-"))) {
        reading.kind = ScanReading::Kind::Labelled;
        reading.form.contact = labelValue(text, contactLabel);
        reading.form.amount = labelValue(text, amountLabel);
        reading.form.billno = labelValue(text, billnoLabel);
        reading.form.partyCode = labelValue(text, partyCodeLabel);
        reading.form.buyingItem = labelValue(text, buyingItemLabel);
    } else {
        reading.kind = ScanReading::Kind::PartyCode;
        reading.form.partyCode = plain(text, false);
    }
    return reading;
}

} // namespace qrScan
