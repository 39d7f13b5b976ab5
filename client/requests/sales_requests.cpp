#include "requests/sales_requests.h"

namespace requests::sales {

namespace {
const QString deletePurchaseName = QStringLiteral("delete_purchase.php");
}

QCoro::Task<ApiReply> allUsers(Api& api) {
    return api.get(QStringLiteral("alluserdata.php"));
}

QCoro::Task<ApiReply> franchiseHistory(Api& api, const QString& partyId) {
    return api.postForm(QStringLiteral("franchise_history.php"), {{QStringLiteral("franchise_id"), partyId}});
}

QCoro::Task<ApiReply> latestSale(Api& api, const QString& partyId) {
    ApiFields fields{{QStringLiteral("franchise_id"), partyId},
                     {QStringLiteral("limit"), QStringLiteral("1")},
                     {QStringLiteral("offset"), QStringLiteral("0")}};
    return api.postForm(QStringLiteral("franchise_history.php"), std::move(fields));
}

QString deletePurchaseUrl(const Api& api) {
    return api.getUrl(deletePurchaseName);
}

QCoro::Task<ApiReply> deletePurchase(Api& api, const QString& id) {
    return api.postForm(deletePurchaseName, {{QStringLiteral("id"), id}});
}

QCoro::Task<ApiReply> fetchFranchiseCode(Api& api, const QString& partyId) {
    return api.postForm(QStringLiteral("fetch_franchise_code.php"),
                        {{QStringLiteral("franchise_id"), partyId}});
}

QCoro::Task<ApiReply> userPurchase(Api& api, const ManualSale& sale) {
    ApiFields fields{
        {QStringLiteral("user_id"), sale.userId},
        {QStringLiteral("franchise_id"), sale.partyId},
        {QStringLiteral("name"), sale.name},
        {QStringLiteral("contact"), sale.contact},
        {QStringLiteral("amount"), sale.amount},
        {QStringLiteral("billno"), sale.billNo},
        {QStringLiteral("fcode"), sale.partyCode},
        {QStringLiteral("buying_item"), sale.buyingItem},
        {QStringLiteral("paid_amount"), sale.paidAmount},
    };
    return api.postForm(QStringLiteral("user_purchase.php"), std::move(fields));
}

QCoro::Task<ApiReply> userPurchaseByQr(Api& api, const QrSale& sale) {
    ApiFields fields{
        {QStringLiteral("contact"), sale.contact}, {QStringLiteral("franchise_id"), sale.partyId},
        {QStringLiteral("amount"), sale.amount},   {QStringLiteral("billno"), sale.billNo},
        {QStringLiteral("fcode"), sale.partyCode}, {QStringLiteral("buying_item"), sale.buyingItem},
    };
    return api.postForm(QStringLiteral("user_purchase_by_qr.php"), std::move(fields));
}

QCoro::Task<ApiReply> cronJobSilver(Api& api) {
    return api.get(QStringLiteral("cronjob_silver.php"));
}

QCoro::Task<ApiReply> cronJobGeneral(Api& api) {
    return api.get(QStringLiteral("cronjob_general.php"));
}

QCoro::Task<ApiReply> cronJobGold(Api& api) {
    return api.get(QStringLiteral("cronjob_gold.php"));
}

} // namespace requests::sales
