/*
 * Turns the text of one scan into the fields of a sale. JSON is tried first, then the ":-" labels,
 * and whatever is left is taken whole as a party code, so no text is refused and the caller must
 * check the fields. The labelled branch calls labelValue() once per field.
 */
#include "screens/sales/scan_reader.h"

#include "core/json.h"

namespace {

const QString contactLabel = QStringLiteral("Contact Number:-");
const QString amountLabel = QStringLiteral("Bill Amount:-");
const QString billnoLabel = QStringLiteral("Bill No:-");
const QString partyCodeLabel = QStringLiteral("Party Code:-");
const QString buyingItemLabel = QStringLiteral("Buying Item:-");
const QString allLabels[] = {contactLabel, amountLabel, billnoLabel, partyCodeLabel, buyingItemLabel};

} // namespace

namespace qrScan {

QString labelValue(const QString& text, const QString& label) {
    const qsizetype at = text.indexOf(label);
    if (at < 0)
        return {};
    const qsizetype start = at + label.size();
    qsizetype end = text.size();
    // The nearest following label ends the value, whatever order the labels come in. In "Bill
    // No:-12 Party Code:-F7" the value starts at 9 and the next label at 12, giving "12".
    for (const QString& other : allLabels) {
        const qsizetype next = text.indexOf(other, start);
        if (next >= 0 && next < end)
            end = next;
    }
    return text.mid(start, end - start).trimmed();
}

ScanReading read(const QString& text) {
    ScanReading reading;
    // Text that fails to parse becomes a null Json and falls through. So does valid JSON that is
    // no object, such as a bare number.
    const Json decoded = json::parse(text.toStdString()).value_or(Json());
    if (decoded.is_object()) {
        auto field = [&](const char* key) { return json::text(json::at(decoded, key)); };
        reading.kind = ScanReading::Kind::Object;
        reading.form.contact = field("contact");
        reading.form.amount = field("amount");
        // "franchise_code" is read when "fcode" is null; an empty "fcode" still wins.
        reading.form.billno = field("billno");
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
        reading.form.partyCode = text;
    }
    return reading;
}

} // namespace qrScan
