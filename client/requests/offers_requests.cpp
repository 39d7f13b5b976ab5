#include "requests/offers_requests.h"

namespace requests::offers {

QCoro::Task<ApiReply> partyOffers(Api& api, const QString& partyId) {
    return api.postForm(QStringLiteral("fetch_offer.php"), {{QStringLiteral("franchise_id"), partyId}});
}

QCoro::Task<ApiReply> deleteOffer(Api& api, const QString& offerId) {
    return api.postForm(QStringLiteral("delete_offer.php"), {{QStringLiteral("offer_id"), offerId}});
}

QCoro::Task<ApiReply> schemeOffers(Api& api) {
    return api.get(QStringLiteral("admin_offer_fetch.php"));
}

QCoro::Task<ApiReply> insertOffer(Api& api, const NewOffer& offer) {
    ApiFields fields{
        {QStringLiteral("title"), offer.texts.title},
        {QStringLiteral("description"), offer.texts.description},
        {QStringLiteral("discount_value"), offer.texts.discountValue},
        {QStringLiteral("min_purchase"), offer.texts.minPurchase},
        {QStringLiteral("start_date"), offer.texts.startDate},
        {QStringLiteral("end_date"), offer.texts.endDate},
        {QStringLiteral("franchise_id"), offer.partyId},
    };
    QList<ApiFile> files;
    if (!offer.picture.isEmpty())
        files.append(ApiFile{QStringLiteral("image"), offer.picture});
    if (!offer.video.isEmpty())
        files.append(ApiFile{QStringLiteral("video"), offer.video});
    return api.postMultipart(QStringLiteral("offer_insert.php"), std::move(fields), std::move(files),
                             AnswerText::Utf8);
}

} // namespace requests::offers
