// What the client asks of the backend, area by area: each request function sends its kind, its
// endpoint and its fields in order, and hands back the decoded answer. The scripted server records
// exactly what arrived.
#include "api.h"
#include "app_fixture.h"
#include "requests/account_requests.h"
#include "requests/engagement_requests.h"
#include "requests/home_requests.h"
#include "requests/network_requests.h"
#include "requests/offers_requests.h"
#include "requests/sales_requests.h"
#include "requests/wallet_requests.h"
#include "scripted_server.h"

#include <QCoroTask>
#include <QFile>
#include <QTemporaryDir>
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

    void network_data() {
        using namespace requests::network;
        addColumns();
        QTest::newRow("sub-parties") << Call([](Api& api) {
            return subParties(api, QStringLiteral("P7"));
        }) << Sent{Kind::Form, QStringLiteral("get_subfranchise.php"), {field("main_franchise_id", "P7")}};
        QTest::newRow("profile") << Call([](Api& api) {
            return partyProfile(api, QStringLiteral("P 7"));
        }) << Sent{Kind::Query, QStringLiteral("onefranchiseshow.php"), {field("id", "P 7")}};
        QTest::newRow("details") << Call([](Api& api) {
            return partyDetails(api, QStringLiteral("P7"));
        }) << Sent{Kind::Query, QStringLiteral("party_detail_show.php"), {field("party_id", "P7")}};
        QTest::newRow("save details")
            << Call([](Api& api) {
                   return savePartyDetails(api, QStringLiteral("P7"),
                                           {.establishedYear = QStringLiteral("1998"),
                                            .shops = QStringLiteral("3"),
                                            .businessInfo = QStringLiteral("Grocer"),
                                            .specialization = QStringLiteral("Rice"),
                                            .description = QStringLiteral("Open late")});
               })
            << Sent{Kind::Json,
                    QStringLiteral("party_detail_save.php"),
                    {field("action", "insert"), field("party_id", "P7"), field("established_year", "1998"),
                     field("no_of_shops", "3"), field("business_info", "Grocer"),
                     field("company_specialization", "Rice"), field("any_description", "Open late")}};
        QTest::newRow("commission") << Call([](Api& api) {
            return subPartyCommission(api, QStringLiteral("P7"));
        }) << Sent{Kind::Form, QStringLiteral("commision_for_subadmin.php"), {field("franchise_id", "P7")}};
        QTest::newRow("new sub-party") << Call([](Api& api) -> QCoro::Task<ApiReply> {
            QTemporaryDir dir;
            const QString logo = dir.filePath(QStringLiteral("logo.png"));
            QFile file(logo);
            if (!file.open(QIODevice::WriteOnly) || file.write("png") != 3)
                co_return ApiReply{};
            file.close();
            const NewSubParty party{.mainPartyId = QStringLiteral("P7"),
                                    .name = QStringLiteral("Corner"),
                                    .code = QStringLiteral("C1"),
                                    .address = QStringLiteral("1 Road"),
                                    .city = QStringLiteral("Pune"),
                                    .state = QStringLiteral("MH"),
                                    .pincode = QStringLiteral("411001"),
                                    .gstNumber = QStringLiteral("G1"),
                                    .mobile = QStringLiteral("9800000001"),
                                    .contactPerson = QStringLiteral("Ravi"),
                                    .password = QStringLiteral("pw"),
                                    .logo = logo};
            // The gold record is absent and the silver one lacks a value: both go as "0".
            const Commissions rates{
                .general = Json{{"commission", "5"},
                                {"company_percentage", "40"},
                                {"customer_percentage", "60"},
                                {"divide_by", "2"}},
                .gold = nullptr,
                .silver =
                    Json{{"commission", "3"}, {"company_percentage", "50"}, {"customer_percentage", "50"}}};
            co_return co_await addSubParty(api, party, rates);
        })
                                       << Sent{Kind::Multipart,
                                               QStringLiteral("addsubfranchise.php"),
                                               {field("main_franchise_id", "P7"),
                                                field("franchise_name", "Corner"),
                                                field("franchise_code", "C1"),
                                                field("address", "1 Road"),
                                                field("city", "Pune"),
                                                field("state", "MH"),
                                                field("pincode", "411001"),
                                                field("gst_number", "G1"),
                                                field("mobile", "9800000001"),
                                                field("contact_person", "Ravi"),
                                                field("password", "pw"),
                                                field("role", "franchise"),
                                                field("general_commission", "5"),
                                                field("general_company_percentage", "40"),
                                                field("general_customer_percentage", "60"),
                                                field("general_divide_by", "2"),
                                                field("gold_commission", "0"),
                                                field("gold_company_percentage", "0"),
                                                field("gold_customer_percentage", "0"),
                                                field("gold_divide_by", "0"),
                                                field("silver_commission", "3"),
                                                field("silver_company_percentage", "50"),
                                                field("silver_customer_percentage", "50"),
                                                field("silver_divide_by", "0"),
                                                field("logo", "logo.png")}};
    }
    void network() { checkRequest(); }

    // A commission value that is not text cannot be carried: nothing is sent and the reply says which.
    void subPartyRefusesRatesThatAreNotText() {
        ScriptedServer server;
        Api api(server.baseUrl());
        const requests::network::Commissions rates{
            .general = Json{{"commission", 5}}, .gold = {}, .silver = {}};
        const ApiReply reply = QCoro::waitFor(requests::network::addSubParty(api, {}, rates));
        QCOMPARE(reply.error, QStringLiteral("type must be string, but is number (general_commission)"));
        QVERIFY(server.requests().isEmpty());
    }

    void offers_data() {
        using namespace requests::offers;
        addColumns();
        QTest::newRow("party offers")
            << Call([](Api& api) { return partyOffers(api, QStringLiteral("P7")); })
            << Sent{Kind::Form, QStringLiteral("fetch_offer.php"), {field("franchise_id", "P7")}};
        QTest::newRow("delete") << Call([](Api& api) {
            return deleteOffer(api, QStringLiteral("12"));
        }) << Sent{Kind::Form, QStringLiteral("delete_offer.php"), {field("offer_id", "12")}};
        QTest::newRow("scheme offers") << Call([](Api& api) { return schemeOffers(api); })
                                       << Sent{Kind::Query, QStringLiteral("admin_offer_fetch.php"), {}};
        // No picture and no video chosen: only the texts go.
        QTest::newRow("new offer") << Call([](Api& api) {
            return insertOffer(api, {.texts = {.title = QStringLiteral(" Diwali "),
                                               .description = QStringLiteral("Lamps"),
                                               .discountValue = QStringLiteral("10"),
                                               .minPurchase = QStringLiteral("500"),
                                               .startDate = QStringLiteral("2026-10-01"),
                                               .endDate = QStringLiteral("2026-11-01")},
                                     .partyId = QStringLiteral("P7"),
                                     .picture = {},
                                     .video = {}});
        })
                                   << Sent{Kind::Multipart,
                                           QStringLiteral("offer_insert.php"),
                                           {field("title", " Diwali "), field("description", "Lamps"),
                                            field("discount_value", "10"), field("min_purchase", "500"),
                                            field("start_date", "2026-10-01"),
                                            field("end_date", "2026-11-01"), field("franchise_id", "P7")}};
    }
    void offers() { checkRequest(); }

    void account_data() {
        using namespace requests::account;
        addColumns();
        QTest::newRow("login") << Call([](Api& api) {
            return login(api, QStringLiteral("9811122233"), QStringLiteral("secret99"));
        })
                               << Sent{Kind::Json,
                                       QStringLiteral("party_login.php"),
                                       {field("mobile", "9811122233"), field("password", "secret99")}};
        QTest::newRow("send code") << Call([](Api& api) {
            return sendResetCode(api, QStringLiteral("9811122233"), QStringLiteral("a@shop.in"));
        })
                                   << Sent{Kind::Json,
                                           QStringLiteral("send_reset_code.php"),
                                           {field("mobile", "9811122233"), field("email", "a@shop.in")}};
        QTest::newRow("check code") << Call([](Api& api) {
            return checkResetCode(api, QStringLiteral("9811122233"), QStringLiteral("123456"));
        })
                                    << Sent{Kind::Json,
                                            QStringLiteral("check_reset_code.php"),
                                            {field("mobile", "9811122233"), field("code", "123456")}};
        QTest::newRow("new password") << Call([](Api& api) {
            return newPassword(api, QStringLiteral("9811122233"), QStringLiteral("newpass1"), QString());
        })
                                      << Sent{Kind::Json,
                                              QStringLiteral("forgot_password_franchise.php"),
                                              {field("mobile", "9811122233"),
                                               field("new_password", "newpass1")}};
        QTest::newRow("new password with ticket")
            << Call([](Api& api) {
                   return newPassword(api, QStringLiteral("9811122233"), QStringLiteral("newpass1"),
                                      QStringLiteral("T9"));
               })
            << Sent{
                   Kind::Json,
                   QStringLiteral("forgot_password_franchise.php"),
                   {field("mobile", "9811122233"), field("new_password", "newpass1"), field("ticket", "T9")}};
        QTest::newRow("registration")
            << Call([](Api& api) -> QCoro::Task<ApiReply> {
                   QTemporaryDir dir;
                   QStringList files;
                   for (const char* name : {"logo.png", "pan.png", "aadhar.png"}) {
                       QFile file(dir.filePath(QString::fromLatin1(name)));
                       if (!file.open(QIODevice::WriteOnly) || file.write("png") != 3)
                           co_return ApiReply{};
                       files << file.fileName();
                   }
                   const Registration party{.partyName = QStringLiteral("Shree Stores"),
                                            .partyCode = QStringLiteral("SG-01"),
                                            .address = QStringLiteral("12 MG Road"),
                                            .city = QStringLiteral("Pune"),
                                            .state = QStringLiteral("MH"),
                                            .pincode = QStringLiteral("411001"),
                                            .gstNumber = QStringLiteral("27AB"),
                                            .mobile = QStringLiteral("9811122233"),
                                            .password = QStringLiteral("secret99"),
                                            .contactPerson = QStringLiteral("Ramesh"),
                                            .panNumber = QStringLiteral("ABCDE1234F"),
                                            .aadharNumber = QStringLiteral("123412341234"),
                                            .logo = files[0],
                                            .panImage = files[1],
                                            .aadharImage = files[2]};
                   co_return co_await addFranchise(api, party);
               })
            << Sent{Kind::Multipart,
                    QStringLiteral("addfranchise.php"),
                    {field("franchise_name", "Shree Stores"), field("franchise_code", "SG-01"),
                     field("address", "12 MG Road"), field("city", "Pune"), field("state", "MH"),
                     field("pincode", "411001"), field("gst_number", "27AB"), field("mobile", "9811122233"),
                     field("password", "secret99"), field("contactpersonname", "Ramesh"),
                     field("role", "franchise"), field("pannumber", "ABCDE1234F"),
                     field("aadharnumber", "123412341234"), field("logo", "logo.png"),
                     field("panimage", "pan.png"), field("aadharimage", "aadhar.png")}};
    }
    void account() { checkRequest(); }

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
