#include "requests/home_requests.h"

namespace requests::home {

namespace {
ApiFields party(const QString& partyId) {
    return {{QStringLiteral("franchise_id"), partyId}};
}
} // namespace

QCoro::Task<ApiReply> generalCommission(Api& api, const QString& partyId) {
    return api.postForm(QStringLiteral("fetch_general_commission.php"), party(partyId));
}

QCoro::Task<ApiReply> goldCommission(Api& api, const QString& partyId) {
    return api.postForm(QStringLiteral("fetch_gold_commission.php"), party(partyId));
}

QCoro::Task<ApiReply> silverCommission(Api& api, const QString& partyId) {
    return api.postForm(QStringLiteral("fetch_silver_commission.php"), party(partyId));
}

QCoro::Task<ApiReply> diamondShow(Api& api, const QString& partyId) {
    return api.get(QStringLiteral("diamond_show.php"), party(partyId));
}

} // namespace requests::home
