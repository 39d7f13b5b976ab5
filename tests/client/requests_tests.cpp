// What the client asks of the backend, area by area: each request function sends its kind, its
// endpoint and its fields in order, and hands back the decoded answer. The scripted server records
// exactly what arrived.
#include "api.h"
#include "app_fixture.h"
#include "requests/engagement_requests.h"
#include "requests/home_requests.h"
#include "requests/sales_requests.h"
#include "requests/wallet_requests.h"
#include "scripted_server.h"

#include <QCoroTask>
#include <QTest>

#include <functional>

namespace {

using Call = std::function<QCoro::Task<ApiReply>(Api&)>;
using Fields = QList<std::pair<QString, QString>>;

// How the fields travel: in a form body, in the query of a GET, as JSON members or as multipart
// parts.
enum class Kind { Form, Query, Json, Multipart };

struct Sent {
    Kind kind;
    QString endpoint;
    Fields fields;
};

std::pair<QString, QString> field(const char* name, const char* value) {
    return {QString::fromLatin1(name), QString::fromUtf8(value)};
}

// The fields a request carried, read the way its kind sends them.
Fields fieldsOf(Kind kind, const ScriptedServer::Request& request) {
    if (kind == Kind::Form || kind == Kind::Query)
        return request.fields();
    Fields fields;
    if (kind == Kind::Multipart) {
        for (const ScriptedServer::Part& part : request.parts)
            fields.append(
                {part.name, part.fileName.isEmpty() ? QString::fromUtf8(part.body) : part.fileName});
        return fields;
    }
    const Json body = Json::parse(request.body.toStdString(), nullptr, false);
    for (const auto& [name, value] : body.items())
        fields.append({QString::fromStdString(name), value.is_string()
                                                         ? QString::fromStdString(value.get<std::string>())
                                                         : QString::fromStdString(value.dump())});
    return fields;
}

} // namespace

Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(Sent)

class RequestsTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepareApplication(); }

    void sales_data() {
        using namespace requests::sales;
        addColumns();
        QTest::newRow("all users") << Call([](Api& api) { return allUsers(api); })
                                   << Sent{Kind::Query, QStringLiteral("alluserdata.php"), {}};
        QTest::newRow("history") << Call([](Api& api) {
            return franchiseHistory(api, QStringLiteral("P7"));
        }) << Sent{Kind::Form, QStringLiteral("franchise_history.php"), {field("franchise_id", "P7")}};
        QTest::newRow("latest sale") << Call([](Api& api) { return latestSale(api, QStringLiteral("P7")); })
                                     << Sent{Kind::Form,
                                             QStringLiteral("franchise_history.php"),
                                             {field("franchise_id", "P7"), field("limit", "1"),
                                              field("offset", "0")}};
        QTest::newRow("delete") << Call([](Api& api) {
            return deletePurchase(api, QStringLiteral("41"));
        }) << Sent{Kind::Form, QStringLiteral("delete_purchase.php"), {field("id", "41")}};
        QTest::newRow("party code") << Call([](Api& api) {
            return fetchFranchiseCode(api, QStringLiteral("P7"));
        }) << Sent{Kind::Form, QStringLiteral("fetch_franchise_code.php"), {field("franchise_id", "P7")}};
        QTest::newRow("manual sale") << Call([](Api& api) {
            return userPurchase(api, {.userId = QStringLiteral("U1"),
                                      .partyId = QStringLiteral("P7"),
                                      .name = QStringLiteral("Asha"),
                                      .contact = QStringLiteral("9876543210"),
                                      .amount = QStringLiteral("1+1"),
                                      .billNo = QStringLiteral("B-17"),
                                      .partyCode = QStringLiteral("KIV1002"),
                                      .buyingItem = QStringLiteral("Rice & dal"),
                                      .paidAmount = QStringLiteral("500")});
        })
                                     << Sent{Kind::Form,
                                             QStringLiteral("user_purchase.php"),
                                             {field("user_id", "U1"), field("franchise_id", "P7"),
                                              field("name", "Asha"), field("contact", "9876543210"),
                                              field("amount", "1+1"), field("billno", "B-17"),
                                              field("fcode", "KIV1002"), field("buying_item", "Rice & dal"),
                                              field("paid_amount", "500")}};
        QTest::newRow("sale by QR") << Call([](Api& api) {
            return userPurchaseByQr(api, {.contact = QStringLiteral("9876543210"),
                                          .partyId = QStringLiteral("P7"),
                                          .amount = QStringLiteral("250"),
                                          .billNo = QStringLiteral("B-18"),
                                          .partyCode = QStringLiteral("KIV1002"),
                                          .buyingItem = QStringLiteral("Oil")});
        })
                                    << Sent{Kind::Form,
                                            QStringLiteral("user_purchase_by_qr.php"),
                                            {field("contact", "9876543210"), field("franchise_id", "P7"),
                                             field("amount", "250"), field("billno", "B-18"),
                                             field("fcode", "KIV1002"), field("buying_item", "Oil")}};
        QTest::newRow("silver run") << Call([](Api& api) { return cronJobSilver(api); })
                                    << Sent{Kind::Query, QStringLiteral("cronjob_silver.php"), {}};
        QTest::newRow("general run") << Call([](Api& api) { return cronJobGeneral(api); })
                                     << Sent{Kind::Query, QStringLiteral("cronjob_general.php"), {}};
        QTest::newRow("gold run") << Call([](Api& api) { return cronJobGold(api); })
                                  << Sent{Kind::Query, QStringLiteral("cronjob_gold.php"), {}};
    }
    void sales() { checkRequest(); }

    void wallet_data() {
        using namespace requests::wallet;
        addColumns();
        const Fields party{field("franchise_id", "P7")};
        using Request = QCoro::Task<ApiReply> (*)(Api&, const QString&);
        const std::pair<const char*, Request> jsonRequests[] = {
            {"for_franchise_adminamount.php", &adminAmountHistory},
            {"limit_over.php", &limitOver},
            {"limit_over_general.php", &limitOverGeneral},
            {"balance_sheet_admin_data2.php", &balanceSheetSummary},
            {"franchise_wallet_history.php", &walletHistory},
            {"franchise_all_user.php", &partyUsers},
        };
        for (const auto& [endpoint, request] : jsonRequests)
            QTest::newRow(endpoint) << Call([request](Api& api) {
                return request(api, QStringLiteral("P7"));
            }) << Sent{Kind::Json, QString::fromLatin1(endpoint), party};
        QTest::newRow("party_report.php")
            << Call([](Api& api) { return partyReport(api, QStringLiteral("P7")); })
            << Sent{Kind::Query, QStringLiteral("party_report.php"), party};
    }
    void wallet() { checkRequest(); }

    void home_data() {
        using namespace requests::home;
        addColumns();
        const Fields party{field("franchise_id", "P 7")};
        QTest::newRow("general") << Call([](Api& api) {
            return generalCommission(api, QStringLiteral("P 7"));
        }) << Sent{Kind::Form, QStringLiteral("fetch_general_commission.php"), party};
        QTest::newRow("gold") << Call([](Api& api) { return goldCommission(api, QStringLiteral("P 7")); })
                              << Sent{Kind::Form, QStringLiteral("fetch_gold_commission.php"), party};
        QTest::newRow("silver") << Call([](Api& api) { return silverCommission(api, QStringLiteral("P 7")); })
                                << Sent{Kind::Form, QStringLiteral("fetch_silver_commission.php"), party};
        QTest::newRow("diamond") << Call([](Api& api) { return diamondShow(api, QStringLiteral("P 7")); })
                                 << Sent{Kind::Query, QStringLiteral("diamond_show.php"), party};
    }
    void home() { checkRequest(); }

    void engagement_data() {
        using namespace requests::engagement;
        addColumns();
        QTest::newRow("notification") << Call([](Api& api) {
            return sendNotification(api, QStringLiteral("Diwali"), QStringLiteral("20% off"));
        })
                                      << Sent{Kind::Form,
                                              QStringLiteral("send_notification.php"),
                                              {field("title", "Diwali"), field("body", "20% off")}};
        QTest::newRow("celebrations")
            << Call([](Api& api) { return celebrationDates(api, QStringLiteral("week"), {}); })
            << Sent{Kind::Query, QStringLiteral("celebration_date_fetch.php"), {field("filter", "week")}};
        QTest::newRow("celebrations between days")
            << Call([](Api& api) {
                   return celebrationDates(api, QStringLiteral("custom"),
                                           Days{QDate(2026, 3, 1), QDate(2026, 3, 31)});
               })
            << Sent{Kind::Query,
                    QStringLiteral("celebration_date_fetch.php"),
                    {field("filter", "custom"), field("from_date", "2026-03-01"),
                     field("to_date", "2026-03-31")}};
        QTest::newRow("greeting") << Call([](Api& api) {
            return celebrationNotification(api, QStringLiteral("U1"), QStringLiteral("Happy birthday"),
                                           QStringLiteral("From us"), QString());
        })
                                  << Sent{Kind::Multipart,
                                          QStringLiteral("celebration_notification.php"),
                                          {field("user_id", "U1"), field("title", "Happy birthday"),
                                           field("body", "From us")}};
    }
    void engagement() { checkRequest(); }

private:
    static void addColumns() {
        QTest::addColumn<Call>("call");
        QTest::addColumn<Sent>("sent");
    }

    // The request of the row, sent to a scripted server that answers success.
    static void checkRequest() {
        QFETCH(Call, call);
        QFETCH(Sent, sent);
        ScriptedServer server;
        const QString path = QStringLiteral("/API/") + sent.endpoint;
        server.answer(path, QByteArrayLiteral(R"({"success":true,"data":[{"id":"1"}]})"));
        Api api(server.baseUrl());
        const ApiReply reply = QCoro::waitFor(call(api));
        QVERIFY2(reply.success(), qPrintable(reply.error));
        QCOMPARE(json::text(json::at(json::at(reply.json, "data")[0], "id")), QStringLiteral("1"));
        const QList<ScriptedServer::Request> requests = server.requests();
        QCOMPARE(requests.size(), 1);
        const ScriptedServer::Request& request = requests.constFirst();
        QCOMPARE(request.method, sent.kind == Kind::Query ? QStringLiteral("GET") : QStringLiteral("POST"));
        QCOMPARE(request.path, path);
        const QString contentType = request.header(QStringLiteral("Content-Type"));
        if (sent.kind == Kind::Form)
            QVERIFY(contentType.startsWith(QStringLiteral("application/x-www-form-urlencoded")));
        if (sent.kind == Kind::Json)
            QVERIFY(contentType.startsWith(QStringLiteral("application/json")));
        if (sent.kind == Kind::Multipart)
            QVERIFY(contentType.startsWith(QStringLiteral("multipart/form-data")));
        QCOMPARE(fieldsOf(sent.kind, request), sent.fields);
    }
};

QTEST_MAIN(RequestsTests)
#include "requests_tests.moc"
