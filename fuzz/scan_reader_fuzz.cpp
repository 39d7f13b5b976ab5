// Any text as a scanned QR code or a paste into the scan field: a JSON object, labelled lines or a
// bare party code. Whatever it is, the reader fills the sale form without failing.
#include "screens/sales/scan_reader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ScanReading reading = qrScan::read(text);
    if (reading.kind == ScanReading::Kind::PartyCode && reading.form.partyCode != qrScan::plain(text, false))
        std::abort(); // a bare code is taken whole, but for the characters no field may hold
    if (reading.kind == ScanReading::Kind::Labelled) {
        for (const QString* field : {&reading.form.contact, &reading.form.amount, &reading.form.billno,
                                     &reading.form.partyCode, &reading.form.buyingItem})
            if (*field != field->trimmed() || field->size() > text.size())
                std::abort(); // a labelled value is a trimmed piece of the scan
    }
    return 0;
}
