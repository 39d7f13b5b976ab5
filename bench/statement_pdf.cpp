// The points statement of N wallet transactions (default 10,000) as the wallet screen makes it:
// the records as decoded JSON, the statement writer, the bytes written to a file.
//   statement_pdf OUT.pdf [N]
#include "print/statement_pdf.h"

#include <QFile>

#include <cstdio>
#include <string>

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: statement_pdf OUT.pdf [N]\n");
        return 2;
    }
    const int count = argc > 2 ? std::stoi(argv[2]) : 10000;
    // Built member by member, as the JSON reader builds a decoded answer.
    Json records = Json::array();
    records.get_ref<Json::array_t&>().reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const bool credit = i % 7 != 0;
        Json& record = records.emplace_back(Json::object());
        record["id"] = i + 1;
        record["company_amount"] = credit ? 100.0 + (i % 900) * 1.25 : 0.0;
        record["withdraw_amount"] = credit ? 0.0 : 500.0;
        record["note"] = "Points for bill";
        record["created_at"] = "2024-05-" + std::to_string(10 + i % 20) + " 14:30:00";
    }
    QString error;
    const QByteArray pdf = statement::kivoraHistoryPdf(records, &error);
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (pdf.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size()) {
        std::fprintf(stderr, "statement failed: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
