#include "requests/wallet_requests.h"

namespace requests::wallet {

namespace {
QCoro::Task<ApiReply> withParty(Api& api, const QString& endpoint, const QString& partyId) {
    Json body = Json::object();
    body["franchise_id"] = partyId.toStdString();
    return api.postJson(endpoint, std::move(body));
}
} // namespace

QCoro::Task<ApiReply> adminAmountHistory(Api& api, const QString& partyId) {
    return withParty(api, QStringLiteral("for_franchise_adminamount.php"), partyId);
}

QCoro::Task<ApiReply> limitOver(Api& api, const QString& partyId) {
    return withParty(api, QStringLiteral("limit_over.php"), partyId);
}

QCoro::Task<ApiReply> limitOverGeneral(Api& api, const QString& partyId) {
    return withParty(api, QStringLiteral("limit_over_general.php"), partyId);
}

QCoro::Task<ApiReply> balanceSheetSummary(Api& api, const QString& partyId) {
    return withParty(api, QStringLiteral("balance_sheet_admin_data2.php"), partyId);
}

QCoro::Task<ApiReply> walletHistory(Api& api, const QString& partyId) {
    return withParty(api, QStringLiteral("franchise_wallet_history.php"), partyId);
}

QCoro::Task<ApiReply> partyUsers(Api& api, const QString& partyId) {
    return withParty(api, QStringLiteral("franchise_all_user.php"), partyId);
}

QCoro::Task<ApiReply> partyReport(Api& api, const QString& partyId) {
    return api.get(QStringLiteral("party_report.php"), {{QStringLiteral("franchise_id"), partyId}});
}

} // namespace requests::wallet
